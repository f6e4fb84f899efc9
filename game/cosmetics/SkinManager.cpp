/*
 * Keeps skin ownership in m_owned and writes it to the profile as text after a change, while the
 * cat's look goes separately through ICatSkinView. Catalogue lookups dereference m_skinData, which
 * Awake fills unless SetSkinData did, so Awake has to run before them.
 */
#include "game/cosmetics/SkinManager.h"

#include "game/cosmetics/ICatSkinView.h"
#include "game/data/ProfileManager.h"
#include "game/records/OwnedIdList.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingEventParameterName.h"
#include "game/services/analytics/TrackingManager.h"

namespace Quillfen::Purrvale::Mewtune {

void SkinManager::Awake() {
    if (!m_skinData)
        m_skinData = MT_SkinData::Load(m_skinDataPath);
    GetDataSaved();
}

void SkinManager::Start() {
    ViewSkin(ProfileManager::Instance()->CurrentMewtuneSkin());
}

void SkinManager::GetDataSaved() {
    ProfileManager* profile = ProfileManager::Instance();
    // An empty list marks a first start. The free ids are written before m_owned loads the list
    // below, so they count as owned in this same pass.
    if (profile->ListMewtuneSkinUnlocked().empty())
        profile->SetListMewtuneSkinUnlocked(OwnedIdList::Join(SkinData().FreeSkinIds()));
    m_currentSkin = profile->CurrentMewtuneSkin();
    m_owned.Load(profile->ListMewtuneSkinUnlocked(), profile->ListViewedCatSkin());
}

void SkinManager::ViewSkin(int skinId) {
    if (ICatSkinView* cat = CatSkin())
        cat->ViewSkin(Skin(skinId).skinName);
}

// The id is stored as given, neither clamped nor checked for ownership, so the caller must pass an
// owned skin.
void SkinManager::ChangeSkin(int id) {
    m_currentSkin = id;
    ProfileManager::Instance()->SetCurrentMewtuneSkin(id);
}

void SkinManager::UnlockSkin(int id) {
    m_owned.Add(id);
    ProfileManager::Instance()->SetListMewtuneSkinUnlocked(m_owned.UnlockedText());
    TrackingManager::Instance()->LogEvent(TrackingEventName::MEWTUNE_UNLOCK_CAT,
                                          TrackingEventParameterName::ID, std::to_string(id));
}

void SkinManager::ViewAdsSkinSuccessed(int id,
                                       const std::function<void(const std::string&)>& onUnlockSkinFailed,
                                       const std::function<void()>& onUnlockSkinSuccessed) {
    // The price amount is read here as a number of ads, whatever the pay type. Saving comes after
    // the count, so the stored progress includes this ad.
    m_owned.CountWatchedAd(
        id, Skin(id).itemBase.price.amount, [this](int unlocked) { UnlockSkin(unlocked); },
        onUnlockSkinFailed, onUnlockSkinSuccessed);
    SaveSkinAdsViewed();
}

void SkinManager::SaveSkinAdsViewed() {
    ProfileManager::Instance()->SetListViewedCatSkin(m_owned.AdsViewedList());
}

std::string SkinManager::ViewedCountString(int id) const {
    return m_owned.ViewedCountString(id, Skin(id).itemBase.price.amount);
}

// Null when the reference leads to no node or the node has no such component; ViewSkin then does
// nothing.
ICatSkinView* SkinManager::CatSkin() const {
    Engine::Node* cat = m_catSkin.Get();
    return cat ? cat->GetComponent<ICatSkinView>() : nullptr;
}

} // namespace Quillfen::Purrvale::Mewtune
