#pragma once

namespace Quillfen {

// Attribution events that every game of the framework sends under the same names.
class QF_MMPEvent {
  public:
    static constexpr const char* REWARDED_AD_ELIGIBLE = "aj_rewarded_ad_eligible";
    static constexpr const char* REWARDED_API_CALLED = "aj_rewarded_api_called";
    static constexpr const char* REWARDED_DISPLAYED = "aj_rewarded_displayed";
    static constexpr const char* TUTORIAL_ID = "aj_tutorial_id";
};

} // namespace Quillfen
