#pragma once
#include <string>
#include <string_view>

namespace Quillfen::Purrvale::Mewtune {

// Resource paths of the game mode: its popups and a theme's resources. Theme paths are
// templates in which SUB_STRING_REPLACE stands for the theme's name (see ThemeResourcePath).
class GameDataFilePath {
  public:
    static constexpr const char* MT_PLAYLIST = "PlayListData";

    static constexpr const char* MT_POPUP_CONTINUE = "Mewtune/Popup/MT_UI_PopUp_Continue";
    static constexpr const char* MT_POPUP_REWARD = "Mewtune/Popup/MT_UI_PopUp_Reward";
    static constexpr const char* MT_POPUP_SHOP = "Mewtune/Popup/MT_UI_PopUp_Shop";
    static constexpr const char* MT_POPUP_TAKE_THEME_N_SKIN = "Mewtune/Popup/MT_UI_PopUp_TakeThemeNSkin";
    static constexpr const char* MT_POPUP_TRIAL_THEME = "Mewtune/Popup/MT_UI_PopUp_TrialTheme";
    static constexpr const char* MT_POPUP_LIST_SONG = "Mewtune/Popup/MT_UI_PopUp_ListSong";

    static constexpr const char* THEME_SPRITE_BG_PREVIEW =
        "Mewtune/Textures/UIPreview/preview_bg_{theme_name}";
    static constexpr const char* THEME_SPRITE_TILE_PREVIEW =
        "Mewtune/Textures/UIPreview/preview_tile_{theme_name}";
    static constexpr const char* THEME_SPRITE_BG = "Mewtune/Textures/Background/bg_{theme_name}";
    static constexpr const char* THEME_SPRITE_BOT_OFFSET = "Mewtune/Textures/Background/bg_{theme_name}_bot";
    static constexpr const char* THEME_SPRITE_TILE = "Mewtune/Textures/Tiles/tile_{theme_name}";
    static constexpr const char* THEME_SPRITE_TILE_DROP = "Mewtune/Textures/Tiles/tile_{theme_name}_drop";
    static constexpr const char* THEME_SPRITE_TILE_LONG = "Mewtune/Textures/Tiles/tile_{theme_name}_long";
    static constexpr const char* THEME_SPRITE_TILE_LONG_DROP =
        "Mewtune/Textures/Tiles/tile_{theme_name}_long_drop";
    // Particle effects (".effect.json"): the theme's eat effect, and the coin effect every
    // theme shares.
    static constexpr const char* THEME_EFFECT_TAKE_NOTE = "Mewtune/Effects/main_fx_{theme_name}";
    static constexpr const char* THEME_EFFECT_TAKE_COIN = "Mewtune/Effects/main_fx_take_coin";

    static constexpr std::string_view SUB_STRING_REPLACE = "{theme_name}";

    // `path` with every SUB_STRING_REPLACE replaced by `themeName`.
    static std::string ThemeResourcePath(std::string_view path, std::string_view themeName);
};

} // namespace Quillfen::Purrvale::Mewtune
