/*
 * Builds a RigData from JSON text in two stages: the text is read into plain records that mirror
 * the format, then Compiler turns those into runtime data, with names resolved to indices and
 * pixel lengths scaled to world units. Images are compiled first, then parts, skins and
 * animations, because later steps look names up in what earlier ones stored. The steps report
 * through one error string, and a failure drops the half-built rig and returns null.
 */
#include "engine/anim/RigFile.h"

#include <map>
#include <optional>

#include "engine/anim/EaseByName.h"
#include "engine/anim/RigData.h"
#include "engine/anim/StrictJson.h"

namespace Engine {
namespace {

// The file's records, field for field; RigFile.h describes them.
struct MoveKey {
    float T = 0, X = 0, Y = 0;
    std::string Curve;
    template <class V> void Reflect(V& v) {
        v("t", T);
        v("x", X);
        v("y", Y);
        v("curve", Curve);
    }
};
// Both factors default to 1, not 0 as in a move, so a key that gives just one axis leaves the
// other at its set-up scale.
struct ScaleKey {
    float T = 0, X = 1, Y = 1;
    std::string Curve;
    template <class V> void Reflect(V& v) {
        v("t", T);
        v("x", X);
        v("y", Y);
        v("curve", Curve);
    }
};
struct RotateKey {
    float T = 0, Angle = 0;
    std::string Curve;
    template <class V> void Reflect(V& v) {
        v("t", T);
        v("angle", Angle);
        v("curve", Curve);
    }
};
struct ColorKey {
    float T = 0;
    Engine::Color Color = Color::White();
    std::string Curve;
    template <class V> void Reflect(V& v) {
        v("t", T);
        v("color", Color);
        v("curve", Curve);
    }
};
// An empty image name is valid and hides the part from this key on. There is no curve, since an
// index cannot be blended.
struct ImageKey {
    float T = 0;
    std::string Image;
    template <class V> void Reflect(V& v) {
        v("t", T);
        v("image", Image);
    }
};
struct PartTimelines {
    std::vector<MoveKey> Move;
    std::vector<RotateKey> Rotate;
    std::vector<ScaleKey> Scale;
    std::vector<ColorKey> Color;
    std::vector<ImageKey> Image;
    template <class V> void Reflect(V& v) {
        v("move", Move);
        v("rotate", Rotate);
        v("scale", Scale);
        v("color", Color);
        v("image", Image);
    }
};
struct Animation {
    float Duration = 0;
    // Keyed by part name, so a part has one set of timelines per animation.
    std::map<std::string, PartTimelines> Parts;
    template <class V> void Reflect(V& v) {
        v("duration", Duration);
        v("parts", Parts);
    }
};
struct Part {
    std::string Name, Parent;
    float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
    std::string Image;
    Engine::Color Color = Color::White();
    template <class V> void Reflect(V& v) {
        v("name", Name);
        v("parent", Parent);
        v("x", X);
        v("y", Y);
        v("rotation", Rotation);
        v("scaleX", ScaleX);
        v("scaleY", ScaleY);
        v("image", Image);
        v("color", Color);
    }
};
struct Skin {
    std::string Name;
    std::map<std::string, std::string> Images;
    template <class V> void Reflect(V& v) {
        v("name", Name);
        v("images", Images);
    }
};
struct File {
    float PixelsPerUnit = 100;
    std::vector<Part> Parts;
    // The map is sorted by name, so image indices follow name order, not the order in the file.
    std::map<std::string, std::string> Images;
    std::vector<Skin> Skins;
    std::map<std::string, Animation> Animations;
    template <class V> void Reflect(V& v) {
        v("pixelsPerUnit", PixelsPerUnit);
        v("parts", Parts);
        v("images", Images);
        v("skins", Skins);
        v("animations", Animations);
    }
};

constexpr std::string_view SKIN_PLACEHOLDER = "{skin}";
constexpr const char* IMPLICIT_SKIN = "default";

// Turns the records into a rig, checking every cross-reference; the first problem wins.
class Compiler {
  public:
    explicit Compiler(std::string& error) : m_error(error) {}

    std::shared_ptr<const RigData> Compile(const File& file) {
        // Written as a negated test so that NaN is refused along with zero and negative values,
        // before the division below.
        if (!(file.PixelsPerUnit > 0)) {
            Fail("pixelsPerUnit must be above 0");
            return nullptr;
        }
        // At 192 pixels per unit, a y of 138 becomes 138 / 192 = 0.71875 units.
        m_unitsPerPixel = 1.0f / file.PixelsPerUnit;
        auto rig = std::make_shared<RigData>();
        // Must run before the other steps: parts and image keys look images up by name, and each
        // skin makes one path per image.
        CompileImages(file, *rig);
        if (!CompileParts(file, *rig) || !CompileSkins(file, *rig))
            return nullptr;
        for (const auto& [name, animation] : file.Animations)
            if (!CompileAnimation(name, animation, *rig))
                return nullptr;
        return rig;
    }

  private:
    // Returning false lets a check store its message and leave in one statement. Callers stop at
    // once, so a later problem cannot overwrite the first.
    bool Fail(std::string problem) {
        m_error = std::move(problem);
        return false;
    }

    // Shared images come first, then those that only skins name, each added once. The resulting
    // positions are the indices that set-up poses, image keys and skin paths all use, so the list
    // must not change after this step.
    static void CompileImages(const File& file, RigData& rig) {
        for (const auto& entry : file.Images)
            rig.Images.push_back(entry.first);
        for (const Skin& skin : file.Skins)
            for (const auto& entry : skin.Images)
                if (rig.FindImage(entry.first) < 0)
                    rig.Images.push_back(entry.first);
    }

    bool CompileParts(const File& file, RigData& rig) {
        for (const Part& part : file.Parts) {
            if (part.Name.empty())
                return Fail("a part has no name");
            // The search covers the parts stored so far, so the second of two equal names is the
            // one that fails. Unique names keep parent and animation references unambiguous.
            if (rig.FindPart(part.Name) >= 0)
                return Fail("two parts are named '" + part.Name + "'");
            RigPartData data;
            data.Name = part.Name;
            data.Setup.Position = {part.X * m_unitsPerPixel, part.Y * m_unitsPerPixel};
            data.Setup.Rotation = part.Rotation;
            data.Setup.Scale = {part.ScaleX, part.ScaleY};
            data.Setup.Tint = part.Color;
            if (!part.Image.empty()) {
                data.Setup.Image = rig.FindImage(part.Image);
                if (data.Setup.Image < 0)
                    return Fail("part '" + part.Name + "' shows the unknown image '" + part.Image + "'");
            }
            rig.Parts.push_back(std::move(data));
        }
        // Parents are resolved in a second pass because a part may name one listed after it. Index
        // i means the same part in both lists, as the first pass stores exactly one part per
        // record.
        for (std::size_t i = 0; i < file.Parts.size(); ++i) {
            const std::string& parent = file.Parts[i].Parent;
            if (parent.empty())
                continue;
            rig.Parts[i].Parent = rig.FindPart(parent);
            if (rig.Parts[i].Parent < 0)
                return Fail("part '" + file.Parts[i].Name + "' has the unknown parent '" + parent + "'");
        }
        return OrderParts(rig);
    }

    // Parents before children; a part still unplaced after a full pass sits on a loop.
    bool OrderParts(RigData& rig) {
        std::vector<bool> placed(rig.Parts.size(), false);
        while (rig.EvaluationOrder.size() < rig.Parts.size()) {
            const std::size_t before = rig.EvaluationOrder.size();
            for (std::size_t i = 0; i < rig.Parts.size(); ++i) {
                const int parent = rig.Parts[i].Parent;
                if (placed[i] || (parent >= 0 && !placed[parent]))
                    continue;
                placed[i] = true;
                rig.EvaluationOrder.push_back(static_cast<int>(i));
            }
            // A pass that places nothing would repeat forever, so it ends in an error. The part
            // named is the first one unplaced, which may hang below the loop rather than be a
            // member of it.
            if (rig.EvaluationOrder.size() == before) {
                for (std::size_t i = 0; i < rig.Parts.size(); ++i)
                    if (!placed[i])
                        return Fail("part '" + rig.Parts[i].Name + "' hangs from a loop of parents");
            }
        }
        return true;
    }

    bool CompileSkins(const File& file, RigData& rig) {
        if (file.Skins.empty()) {
            // Without this check the placeholder would be filled with the implicit skin's name and
            // yield a path the file never meant.
            for (const auto& [image, path] : file.Images)
                if (path.find(SKIN_PLACEHOLDER) != std::string::npos)
                    return Fail("image '" + image + "' uses {skin} but the rig has no skins");
            // Added even for a rig without images, so that a compiled rig has at least one skin.
            rig.Skins.push_back(MakeSkin(IMPLICIT_SKIN, {}, file, rig));
            return true;
        }
        for (const Skin& skin : file.Skins) {
            if (skin.Name.empty())
                return Fail("a skin has no name");
            if (rig.FindSkin(skin.Name) >= 0)
                return Fail("two skins are named '" + skin.Name + "'");
            rig.Skins.push_back(MakeSkin(skin.Name, skin.Images, file, rig));
        }
        return true;
    }

    // Gives the skin one path for each image of the rig, in the same order. The skin's own entry
    // beats the shared one, even when its path is empty, and an image found in neither gets an
    // empty path.
    static RigSkin MakeSkin(const std::string& name, const std::map<std::string, std::string>& own,
                            const File& file, const RigData& rig) {
        RigSkin skin{name, {}};
        for (const std::string& image : rig.Images) {
            std::string path;
            if (auto it = own.find(image); it != own.end())
                path = it->second;
            else if (auto shared = file.Images.find(image); shared != file.Images.end())
                path = shared->second;
            // The search resumes after the inserted name, so a name that itself contains the
            // placeholder cannot loop forever. For "Cat/{skin}/body" and "ginger", the match at 4
            // gives "Cat/ginger/body" and the search goes on from 10.
            for (std::size_t at = path.find(SKIN_PLACEHOLDER); at != std::string::npos;
                 at = path.find(SKIN_PLACEHOLDER, at + name.size()))
                path.replace(at, SKIN_PLACEHOLDER.size(), name);
            skin.ImagePaths.push_back(std::move(path));
        }
        return skin;
    }

    // An absent curve arrives as an empty string and counts as linear. An empty result means the
    // name is unknown, which CurvedKey turns into an error.
    std::optional<RigCurve> Curve(const std::string& name) {
        if (name.empty() || name == "linear")
            return RigCurve{};
        if (name == "stepped")
            return RigCurve{RigCurve::Kind::Stepped, Ease::Linear};
        if (std::optional<Ease> ease = EaseByName(name))
            return RigCurve{RigCurve::Kind::Eased, *ease};
        return std::nullopt;
    }

    // Copies one timeline's keys; `value` turns a file key into the runtime value, or fails.
    template <class FileKey, class T, class ToValue>
    bool Keys(const std::vector<FileKey>& keys, std::vector<RigKey<T>>& out, const std::string& where,
              ToValue value) {
        // The time is checked and copied here, while `value` has to fill in both the value and the
        // curve. `out` is expected to start empty, since the order check compares with its last
        // key.
        for (const FileKey& key : keys) {
            if (key.T < 0)
                return Fail(where + ": a key at a negative time");
            // Equal times pass, which lets a timeline jump: sampling at that time takes the later
            // key.
            if (!out.empty() && key.T < out.back().Time)
                return Fail(where + ": keys out of time order");
            RigKey<T> k;
            k.Time = key.T;
            if (!value(key, k))
                return false;
            // Takes the maximum over all timelines of the animation, not just this one, because
            // the default duration is built from it.
            m_lastKeyTime = std::max(m_lastKeyTime, key.T);
            out.push_back(k);
        }
        return true;
    }

    template <class FileKey, class T>
    bool CurvedKey(const FileKey& key, RigKey<T>& out, const std::string& where, T value) {
        // Shared by the timelines whose keys name a curve; the caller has already converted the
        // value to runtime units.
        std::optional<RigCurve> curve = Curve(key.Curve);
        if (!curve)
            return Fail(where + ": unknown curve '" + key.Curve + "'");
        out.Curve = *curve;
        out.Value = value;
        return true;
    }

    bool CompileAnimation(const std::string& name, const Animation& animation, RigData& rig) {
        const std::string where = "animation '" + name + "'";
        if (animation.Duration < 0)
            return Fail(where + " has a negative duration");
        RigAnimation out;
        out.Name = name;
        // One Compiler handles all animations of the file, so the previous one's last key must not
        // stretch this one's default duration.
        m_lastKeyTime = 0;
        for (const auto& [partName, timelines] : animation.Parts) {
            const std::string at = where + ", part '" + partName + "'";
            RigPartTimelines t;
            t.Part = rig.FindPart(partName);
            if (t.Part < 0)
                return Fail(where + " keys the unknown part '" + partName + "'");
            // The && chain stops at the first timeline that fails, which keeps its message in
            // place.
            const bool ok =
                Keys(timelines.Move, t.Move, at + " move",
                     [&](const MoveKey& k, RigKey<Vec2>& o) {
                         // Moves are lengths and need the pixel scale; the scale factors and
                         // angles below are copied unchanged.
                         return CurvedKey(k, o, at, Vec2{k.X * m_unitsPerPixel, k.Y * m_unitsPerPixel});
                     }) &&
                Keys(timelines.Rotate, t.Rotate, at + " rotate",
                     [&](const RotateKey& k, RigKey<float>& o) { return CurvedKey(k, o, at, k.Angle); }) &&
                Keys(timelines.Scale, t.Scale, at + " scale",
                     [&](const ScaleKey& k, RigKey<Vec2>& o) {
                         return CurvedKey(k, o, at, Vec2{k.X, k.Y});
                     }) &&
                Keys(timelines.Color, t.Tint, at + " color",
                     [&](const ColorKey& k, RigKey<Color>& o) { return CurvedKey(k, o, at, k.Color); }) &&
                Keys(timelines.Image, t.Image, at + " image", [&](const ImageKey& k, RigKey<int>& o) {
                    o.Curve = {RigCurve::Kind::Stepped, Ease::Linear};
                    // Both "show nothing" and "not found" come out as -1, so the test below also
                    // looks at the name to tell them apart.
                    o.Value = k.Image.empty() ? -1 : rig.FindImage(k.Image);
                    if (o.Value >= 0 || k.Image.empty())
                        return true;
                    return Fail(at + " shows the unknown image '" + k.Image + "'");
                });
            if (!ok)
                return false;
            out.Parts.push_back(std::move(t));
        }
        // With no duration given and last keys at 0.3 and 1, the animation lasts 1 second; with no
        // keys either, it lasts 0. A given duration is kept even if keys lie beyond it.
        out.Duration = animation.Duration > 0 ? animation.Duration : m_lastKeyTime;
        rig.Animations.push_back(std::move(out));
        return true;
    }

    // Refers to the caller's string, which must outlive the compiler.
    std::string& m_error;
    float m_unitsPerPixel = 1;
    float m_lastKeyTime = 0;
};

} // namespace

std::shared_ptr<const RigData> RigFile::Read(std::string_view text, std::string& error) {
    File file;
    if (!ReadStrictJson(text, file, "a rig file", error))
        return nullptr;
    // The records can go when this returns, because the rig holds its own copies of the names and
    // paths.
    return Compiler(error).Compile(file);
}

} // namespace Engine
