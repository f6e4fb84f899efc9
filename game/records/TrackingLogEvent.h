#pragma once
#include <functional>
#include <string_view>

namespace Quillfen::Purrvale {

// Where a manager reports an analytics event, set by the tracking side: the event's name
// and one text parameter, or no parameter when parameterName is empty. May be empty, in
// which case nothing is reported.
using TrackingLogEvent =
    std::function<void(std::string_view eventName, std::string_view parameterName, std::string_view value)>;

// The parameter that events with a single unnamed value carry.
inline constexpr std::string_view TRACKING_PARAMETER_ID = "id";

} // namespace Quillfen::Purrvale
