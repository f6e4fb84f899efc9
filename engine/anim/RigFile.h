#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class RigData;

// The rig file format (JSON). Lengths are in the art's pixels, divided by "pixelsPerUnit"
// (default 100) into world units; angles are degrees, counter-clockwise; colours are
// {"r", "g", "b", "a"} objects from 0 to 1 with absent channels 1.
//
//     {
//       "pixelsPerUnit": 192,
//       "parts": [                                   // draw order: first is furthest back
//         {"name": "body", "image": "body"},
//         {"name": "head", "parent": "body", "x": 0, "y": 138, "rotation": 0,
//          "scaleX": 1, "scaleY": 1, "image": "head", "color": {"a": 1}},
//         {"name": "tears", "parent": "head", "y": 70}          // no image: shows nothing
//       ],
//       "images": {                                  // image name -> sprite resource path
//         "body": "Cat/{skin}/body",                 // {skin} is the skin's name
//         "tears": "Cat/common/tears"
//       },
//       "skins": [                                   // the first is the default skin
//         {"name": "ginger"},
//         {"name": "whitebow", "images": {"head": "Cat/whitebow/head_bow"}}
//       ],
//       "animations": {
//         "cry": {
//           "duration": 1.0,                         // absent or 0: the last key's time
//           "parts": {
//             "head":  {"rotate": [{"t": 0, "angle": -4, "curve": "InOutSine"},
//                                  {"t": 0.5, "angle": 4, "curve": "InOutSine"},
//                                  {"t": 1, "angle": -4}],
//                       "move":   [{"t": 0, "x": 0, "y": -6}],        // offset from set-up
//                       "scale":  [{"t": 0, "x": 1.05, "y": 0.95}]},  // times set-up scale
//             "tears": {"image":  [{"t": 0, "image": "tears"}],
//                       "color":  [{"t": 0, "color": {"a": 0}}, {"t": 0.3, "color": {"a": 1}}]}
//           }
//         }
//       }
//     }
//
// A key's "curve" says how its value moves on to the next key's: "linear" (the default),
// "stepped" (held), or an ease name ("InOutSine", "OutBack"). A part's parent may be listed
// before or after it. Without "skins" the rig has one skin, "default", and no image may use
// {skin}. An image may be named only by skins; skins that leave it out show nothing there.
//
// Anything that does not fit makes the whole file invalid rather than half a rig: a value of
// the wrong type, a part without a name or with the name of another, an unknown or circular
// parent, an unknown image or part, keys out of time order or at negative times, an unknown
// curve, a negative duration.
class RigFile {
  public:
    // Null, with the first problem in `error`, when the text is not a valid rig.
    static std::shared_ptr<const RigData> Read(std::string_view text, std::string& error);
};

} // namespace Engine
