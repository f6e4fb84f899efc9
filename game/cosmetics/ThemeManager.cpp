/*
 * Tracks the themes a player owns and the theme on screen as two separate states. Ownership goes
 * through m_owned and is written to the profile as text, while ViewTheme gathers a theme's
 * resources in m_currentAsset and sets the eat effect and the background from it. Awake makes sure
 * m_themeData is filled, which theme lookups dereference, and Start records the resting height
 * that both slides are measured from. ChangeTheme and UnlockTheme leave the screen alone, so
 * showing the theme takes a ViewTheme call as well.
 */
#include "game/cosmetics/ThemeManager.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/io/Resources.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/cosmetics/UI_Background.h"
#include "game/data/ProfileManager.h"
#include "game/data/RemoteConfigStore.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingEventParameterName.h"
#include "game/services/analytics/TrackingManager.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

// Registration happens ahead of each load because the static getters can be called with no manager
// alive to have done it.
template <class T> std::shared_ptr<const T> LoadResource(std::string_view path) {
    // Effects are a resource kind of the animation library, which also brings in sprites.
    Engine::RegisterAnimTypes();
    return Engine::Resources::Load<T>(path);
}

template <class T>
std::shared_ptr<const T> LoadThemed(std::string_view pathTemplate, std::string_view themeName) {
    return LoadResource<T>(GameDataFilePath::ThemeResourcePath(pathTemplate, themeName));
}

} // namespace

void ThemeManager::Awake() {
    if (!m_themeData)
        m_themeData = MT_ThemeData::Load(m_themeDataPath);
    GetDataSaved();
}

// The height is read once, before any slide should start, so ResetBGPos can return to it however
// many slides came between. Without a background node it stays 0.
void ThemeManager::Start() {
    if (Engine::Node* bg = m_bg.Get())
        m_bgPosY = bg->LocalPosition().y;
}

void ThemeManager::GetDataSaved() {
    ProfileManager* profile = ProfileManager::Instance();
    // An empty list marks a first start. The default is written before m_owned loads the list
    // below, so it is owned at once; a returning player's applied theme is not touched.
    if (profile->ListMewtuneThemeUnlocked().empty()) {
        const int defaultTheme = DefaultThemeId();
        profile->SetListMewtuneThemeUnlocked(std::to_string(defaultTheme));
        profile->SetCurrentMewtuneTheme(defaultTheme);
    }
    m_owned.Load(profile->ListMewtuneThemeUnlocked(), profile->ListViewedCatTheme());
}

// With a catalogue of 4 themes, a setting of 9 fails the range test; the built-in default 5 is
// then clamped to entry 3, and that entry's id is returned.
int ThemeManager::DefaultThemeId() const {
    const int setting = RemoteConfigStore::Instance()->RemoteConfigData().MewtuneDefaultTheme;
    if (setting >= 0 && setting < ThemeData().TotalTheme())
        return setting;
    // A setting outside the catalogue would make a new player own a theme that is not there.
    return Theme(RemoteConfigDataModel{}.MewtuneDefaultTheme).itemBase.id;
}

void ThemeManager::ChangeTheme(int id) {
    ProfileManager::Instance()->SetCurrentMewtuneTheme(id);
}

// Unlike UnlockSkin, this also makes the item the applied one. The id joins m_owned first because
// the saved text is made from it.
void ThemeManager::UnlockTheme(int id) {
    m_owned.Add(id);
    ProfileManager* profile = ProfileManager::Instance();
    profile->SetListMewtuneThemeUnlocked(m_owned.UnlockedText());
    profile->SetCurrentMewtuneTheme(id);
    TrackingManager::Instance()->LogEvent(TrackingEventName::MEWTUNE_UNLOCK_THEME,
                                          TrackingEventParameterName::ID, std::to_string(id));
}

void ThemeManager::ViewAdsThemeSuccessed(int id,
                                         const std::function<void(const std::string&)>& onUnlockThemeFailed,
                                         const std::function<void()>& onUnlockThemeSuccessed) {
    // The price amount serves as the number of ads needed. The unlock goes through UnlockTheme, so
    // a theme earned with ads is also applied in the profile.
    m_owned.CountWatchedAd(
        id, Theme(id).itemBase.price.amount, [this](int unlocked) { UnlockTheme(unlocked); },
        onUnlockThemeFailed, onUnlockThemeSuccessed);
    SaveThemeAdsViewed();
}

void ThemeManager::SaveThemeAdsViewed() {
    ProfileManager::Instance()->SetListViewedCatTheme(m_owned.AdsViewedList());
}

std::string ThemeManager::ViewedCountString(int id) const {
    return m_owned.ViewedCountString(id, Theme(id).itemBase.price.amount);
}

void ThemeManager::ViewTheme(int themeId) {
    const MT_Theme& theme = Theme(themeId);
    // The comparison uses the clamped entry's id, not themeId: with 6 themes, asking for 9 while
    // theme 5 is shown returns here.
    if (theme.itemBase.id == m_currentThemeId)
        return;
    m_currentThemeId = theme.itemBase.id;

    // The new resources go into a local first, because m_currentAsset still holds the previous
    // theme that fills the gaps. Filled gaps carry on: art that theme B took from A passes to C if
    // C lacks it too. For the first theme there is nothing to take, so missing resources stay
    // null.
    MT_ThemeAsset asset = GetThemeAsset(theme);
    asset.KeepMissingFrom(m_currentAsset);
    m_currentAsset = std::move(asset);

    // Taken from the merged asset, so a theme without its own effect gets a fresh instance of the
    // previous theme's.
    SpawnTakeNote(m_currentAsset.takeNoteFx);
    if (UI_Background* bg = UIBG())
        bg->ChangeThem(m_currentAsset.bgSprite, m_currentAsset.botOffsetSprite);
}

Engine::ParticleEffect* ThemeManager::SpawnTakeNote(std::shared_ptr<const Engine::ParticleTemplate> effect) {
    // The old instance has to go before m_currentTakeNote is overwritten below, since that
    // reference is how this class finds it again.
    if (Engine::Node* previous = m_currentTakeNote.Get())
        Engine::Node::Destroy(previous);
    Engine::Node* parent = m_takeNoteParent ? m_takeNoteParent.Get() : GetNode();
    Engine::Node* instance = Engine::Node::Create(TAKE_NOTE_NODE, parent);
    // Zero offset and unit scale leave the effect's place and size to the parent node.
    instance->SetLocalPosition({0, 0, 0});
    instance->SetLocalScale(Engine::Vec3::One());
    auto* fx = instance->AddComponent<Engine::ParticleEffect>();
    fx->SetTemplate(std::move(effect));
    m_currentTakeNote = instance;
    return fx;
}

Engine::ParticleEffect* ThemeManager::CurrentTakeNote() const {
    Engine::Node* instance = m_currentTakeNote.Get();
    return instance ? instance->GetComponent<Engine::ParticleEffect>() : nullptr;
}

// The offset is added to the resting height, not to the current one, so repeated calls do not add
// up: from a rest of 10, an offset of 3 gives 13 each time.
void ThemeManager::MoveBGToTarget(float offsetY, float duration, float delayTime) {
    SlideBackground(m_bgPosY + offsetY, duration, delayTime);
}

void ThemeManager::ResetBGPos(float duration) {
    SlideBackground(m_bgPosY, duration, 0);
}

void ThemeManager::SlideBackground(float y, float duration, float delayTime) {
    // Without this, the old tween and the new one would both drive the node's y. It also drops a
    // slide still waiting out its delay, as when ResetBGPos follows MoveBGToTarget at once.
    m_bgSlide.Kill();
    m_bgSlide = Engine::Tween::LocalMoveY(m_bg.Get(), y, duration).SetDelay(delayTime);
}

UI_Background* ThemeManager::UIBG() const {
    Engine::Node* bg = m_bg.Get();
    return bg ? bg->GetComponent<UI_Background>() : nullptr;
}

// Gaps stay null here; only ViewTheme fills them from the previous theme, so a direct caller has
// to handle nulls. The sorting step comes from the catalogue entry, not from a loaded resource.
MT_ThemeAsset ThemeManager::GetThemeAsset(const MT_Theme& theme) {
    MT_ThemeAsset asset;
    asset.bgSprite = GetBG(theme.name);
    asset.botOffsetSprite = GetBotEffect(theme.name);
    asset.tileSprite = GetTile(theme.name);
    asset.tileSpriteDrop = GetTileDrop(theme.name);
    asset.tileSpriteLong = GetTileLong(theme.name);
    asset.tileSpriteLongDrop = GetTileLongDrop(theme.name);
    asset.takeNoteFx = GetTakeNoteFx(theme.name);
    asset.sortingOrderOffset = theme.sortingOrderOffset;
    return asset;
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetBG(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_BG, themeName);
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetBotEffect(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_BOT_OFFSET, themeName);
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetTile(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_TILE, themeName);
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetTileDrop(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_TILE_DROP, themeName);
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetTileLong(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_TILE_LONG, themeName);
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetTileLongDrop(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_TILE_LONG_DROP, themeName);
}

std::shared_ptr<const Engine::ParticleTemplate> ThemeManager::GetTakeNoteFx(std::string_view themeName) {
    return LoadThemed<Engine::ParticleTemplate>(GameDataFilePath::THEME_EFFECT_TAKE_NOTE, themeName);
}

// The previews have their own path templates and are not part of MT_ThemeAsset, so ViewTheme does
// not load them.
std::shared_ptr<const Engine::Sprite> ThemeManager::GetPreviewBG(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_BG_PREVIEW, themeName);
}

std::shared_ptr<const Engine::Sprite> ThemeManager::GetPreviewTile(std::string_view themeName) {
    return LoadThemed<Engine::Sprite>(GameDataFilePath::THEME_SPRITE_TILE_PREVIEW, themeName);
}

// The path holds for all themes, so it skips LoadThemed and its name substitution.
std::shared_ptr<const Engine::ParticleTemplate> ThemeManager::GetTakeCoinFx() {
    return LoadResource<Engine::ParticleTemplate>(GameDataFilePath::THEME_EFFECT_TAKE_COIN);
}

} // namespace Quillfen::Purrvale::Mewtune
