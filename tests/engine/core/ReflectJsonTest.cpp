/*
 * Checks how records that describe their fields through a Reflect method are written to JSON, read
 * back, patched from a partial document and set field by field. Reading is a merge: an absent key
 * or an unsuitable value leaves the field as it was, and mismatches go to a callback with a path
 * and an expected type. Small records with telling defaults serve as subjects, and
 * RecordingOptions gathers the reports for comparison. The last part covers references to nodes,
 * which are resolved by a function the caller supplies.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"

namespace {

using namespace Engine;

// JSON holds these numbers, not the names, so changing a value changes the meaning of stored data.
enum class PriceType { None = 0, Ads = 1, Coin = 2, Free = 4 };

struct ItemPrice {
    PriceType Type = PriceType::None;
    int Value = 0;
    // One template serves writing, reading and listing: the visitor gets a field's name and a
    // reference to it. The order of the calls is the order of the output.
    template <class V> void Reflect(V& v) {
        v("Type", Type);
        v("Value", Value);
    }
    bool operator==(const ItemPrice&) const = default;
};

// ThemesID and Price default to something other than zero, so a test can tell a kept default from
// a field that was merely zeroed.
struct SongDataModel {
    int ID = 0;
    std::string Name;
    std::vector<int> Tags;
    PriceType Price = PriceType::Free;
    ItemPrice Cost;
    int ThemesID = -1;
    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("Name", Name);
        v("Tags", Tags);
        v("Price", Price);
        v("Cost", Cost);
        v("ThemesID", ThemesID);
    }
    bool operator==(const SongDataModel&) const = default;
};

struct CatalogueDataModel {
    int Version = 0;
    std::vector<SongDataModel> ListSong;
    template <class V> void Reflect(V& v) {
        v("Version", Version);
        v("ListSong", ListSong);
    }
};

// Covers the supported kinds of field. The containers and most scalars start out non-empty or
// non-zero, so a failed read that cleared a field would show up when compared with a fresh record.
struct TuningDataModel {
    bool Enabled = true;
    int Count = 3;
    std::int64_t Big = 0;
    float Factor = 1.68f;
    double Ratio = 0.5;
    std::string Label = "label";
    std::optional<int> Limit;
    std::map<std::string, int> Weights{{"a", 1}};
    std::vector<float> Steps{0.5f};
    Vec3 Offset{1, 2, 3};
    template <class V> void Reflect(V& v) {
        v("Enabled", Enabled);
        v("Count", Count);
        v("Big", Big);
        v("Factor", Factor);
        v("Ratio", Ratio);
        v("Label", Label);
        v("Limit", Limit);
        v("Weights", Weights);
        v("Steps", Steps);
        v("Offset", Offset);
    }
    bool operator==(const TuningDataModel&) const = default;
};

// One report from the reader: where in the document the value stood and which type the field
// wanted.
struct Mismatch {
    std::string Path;
    std::string Expected;
    bool operator==(const Mismatch&) const = default;
};

// Options that collect every reported mismatch.
struct RecordingOptions {
    std::vector<Mismatch> Mismatches;
    JsonReadOptions Options;
    RecordingOptions() {
        Options.OnMismatch = [this](std::string_view path, std::string_view expected) {
            // The views are copied into strings, so the report does not depend on the reader's
            // buffers after the call.
            Mismatches.push_back({std::string(path), std::string(expected)});
        };
    }
    // The callback holds this object's address. A copy's callback would go on writing into the
    // original's list, so copying is ruled out.
    RecordingOptions(const RecordingOptions&) = delete;
    RecordingOptions& operator=(const RecordingOptions&) = delete;
};

// Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
// one. On a parse failure the test is marked failed and goes on with a null Json.
Json Parsed(std::string_view text) {
    std::optional<Json> json = ParseJson(text);
    EXPECT_TRUE(json) << text;
    return json.value_or(Json());
}

// Every field differs from its default, so a field lost on the way shows up in a comparison.
SongDataModel SampleSong() {
    SongDataModel song;
    song.ID = 100001;
    song.Name = "Cat Waltz";
    song.Tags = {3, 6};
    song.Price = PriceType::Coin;
    song.Cost = {PriceType::Ads, 300};
    song.ThemesID = 5;
    return song;
}

TEST(ReflectJson, WritesFieldsInDeclarationOrderAndReadsThemBack) {
    SongDataModel song = SampleSong();
    std::string text = ToJson(song);
    EXPECT_EQ(text, R"({"ID":100001,"Name":"Cat Waltz","Tags":[3,6],"Price":2,"Cost":{"Type":1,"Value":300},)"
                    R"("ThemesID":5})");

    SongDataModel read;
    ASSERT_TRUE(FromJson(text, read));
    EXPECT_EQ(read, song);

    std::string pretty = ToJson(song, true);
    // The pretty form indents by two spaces and puts a space after the colon; the compact form has
    // neither.
    EXPECT_NE(pretty.find("\n  \"ID\": 100001,\n  \"Name\""), std::string::npos) << pretty;
    SongDataModel readPretty;
    ASSERT_TRUE(FromJson(pretty, readPretty));
    EXPECT_EQ(readPretty, song);
}

TEST(ReflectJson, RoundTripsEveryKindOfField) {
    TuningDataModel tuning;
    tuning.Enabled = false;
    tuning.Count = -7;
    // This is 2^53 + 1; a detour through double would come back as 9007199254740992.
    tuning.Big = 9007199254740993; // not representable as a double
    tuning.Factor = 0.1f;
    tuning.Ratio = 0.1;
    tuning.Label = "héllo \"quoted\"";
    tuning.Limit = 12;
    tuning.Weights = {{"z", 3}, {"b", -1}};
    tuning.Steps = {0.25f, 1.0f / 3.0f};
    tuning.Offset = {-1.5f, 0, 2};

    std::string text = ToJson(tuning);
    TuningDataModel read;
    read.Limit.reset();
    ASSERT_TRUE(FromJson(text, read));
    EXPECT_EQ(read, tuning);
    // Floats are written as their shortest form, not as the widened double.
    EXPECT_NE(text.find(R"("Factor":0.1,)"), std::string::npos) << text;
}

// The sweep stops below 0x7F800000, the bit pattern of infinity, so its values are finite and not
// negative. Its stride of 74565 patterns lands about 112 times in each exponent's 8388608.
// Negative values come only from the hand-picked list.
TEST(ReflectJson, FloatsReadBackEqualAcrossTheirRange) {
    RecordingOptions recording;
    // The edge cases: negative zero, the smallest subnormal, the smallest normal and both
    // extremes. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded
    // to 16777216.
    std::vector<float> values = {0.1f,
                                 1.68f,
                                 -0.0f,
                                 1e-45f,
                                 1.17549435e-38f,
                                 16777217.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest()};
    // A sweep of bit patterns covers every exponent and many mantissas.
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 0x00012345u)
        values.push_back(std::bit_cast<float>(bits));

    for (float value : values) {
        std::optional<Json> json = ParseJson(DumpJson(FloatToJson(value)));
        ASSERT_TRUE(json);
        float read = 42;
        ASSERT_TRUE(FromJsonValue(*json, read, recording.Options)) << value;
        // Compares bits because == holds -0.0 and 0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << DumpJson(*json);
    }
    EXPECT_TRUE(recording.Mismatches.empty());
}

TEST(ReflectJson, NonFiniteNumbersAreWrittenAsNullAndReadAsKeep) {
    TuningDataModel tuning;
    tuning.Factor = std::numeric_limits<float>::infinity();
    tuning.Ratio = std::numeric_limits<double>::quiet_NaN();
    Json json = ToJsonValue(tuning);
    // JSON has no notation for infinity or NaN. Null stands in for them, and since a plain number
    // field does not accept null, reading it back keeps 1.68 and 0.5. The original value is
    // therefore not restored.
    EXPECT_TRUE(json["Factor"].is_null());
    EXPECT_TRUE(json["Ratio"].is_null());

    TuningDataModel read;
    ASSERT_TRUE(FromJsonValue(json, read));
    EXPECT_EQ(read.Factor, 1.68f);
    EXPECT_EQ(read.Ratio, 0.5);
}

TEST(ReflectJson, AbsentKeysKeepTheCurrentValues) {
    SongDataModel song;
    ASSERT_TRUE(FromJson(R"({"Name":"Only a name","Cost":{"Value":5}})", song));
    EXPECT_EQ(song.Name, "Only a name");
    EXPECT_EQ(song.ID, 0);
    EXPECT_EQ(song.ThemesID, -1);
    EXPECT_EQ(song.Price, PriceType::Free);
    // Nested records merge as well: Value is replaced by 5 while Type, absent from the inner
    // object, stays None.
    EXPECT_EQ(song.Cost, (ItemPrice{PriceType::None, 5}));

    // Reading into a record that already holds values keeps them, not the constructor's.
    SongDataModel held = SampleSong();
    ASSERT_TRUE(FromJson(R"({"ID":9,"Unknown":true})", held));
    SongDataModel expected = SampleSong();
    expected.ID = 9;
    EXPECT_EQ(held, expected);

    TuningDataModel tuning;
    ASSERT_TRUE(FromJson(R"({"Offset":{"y":-4}})", tuning));
    // A vector is read as an object with named parts, so y can change alone.
    EXPECT_EQ(tuning.Offset, (Vec3{1, -4, 3}));
}

TEST(ReflectJson, ValuesOfTheWrongTypeKeepTheFieldAndAreReported) {
    struct Case {
        const char* Text;
        Mismatch Reported;
    };
    // No conversion between kinds takes place: the text "42" is not a number and 1 is not a bool.
    // The numeric cases sit just past a limit: 2147483648 is one above the largest int, 9.3e18 is
    // above the int64 maximum of about 9.22e18, and 1e300 fits a double but not a float. A nested
    // field is reported with a dotted path, and an optional under the type it wraps.
    const Case cases[] = {
        {R"({"Enabled":1})", {"Enabled", "bool"}},
        {R"({"Enabled":"true"})", {"Enabled", "bool"}},
        {R"({"Count":"abc"})", {"Count", "int"}},
        {R"({"Count":"42"})", {"Count", "int"}},
        {R"({"Count":true})", {"Count", "int"}},
        {R"({"Count":null})", {"Count", "int"}},
        {R"({"Count":2147483648})", {"Count", "int"}},
        {R"({"Count":-2147483649})", {"Count", "int"}},
        {R"({"Count":1e20})", {"Count", "int"}},
        {R"({"Count":[1]})", {"Count", "int"}},
        {R"({"Big":18446744073709551615})", {"Big", "int64"}},
        {R"({"Big":9.3e18})", {"Big", "int64"}},
        {R"({"Factor":"1.5"})", {"Factor", "float"}},
        {R"({"Factor":1e300})", {"Factor", "float"}},
        {R"({"Ratio":{}})", {"Ratio", "double"}},
        {R"({"Label":5})", {"Label", "string"}},
        {R"({"Label":null})", {"Label", "string"}},
        {R"({"Limit":"x"})", {"Limit", "int"}},
        {R"({"Weights":[1]})", {"Weights", "map<string, int>"}},
        {R"({"Steps":{"0":1}})", {"Steps", "list<float>"}},
        {R"({"Offset":[1,2,3]})", {"Offset", "object"}},
        {R"({"Offset":{"x":"left"}})", {"Offset.x", "float"}},
    };
    for (const Case& c : cases) {
        RecordingOptions recording;
        TuningDataModel tuning;
        // A mismatch in a field does not make the read fail; the callback is the way to learn of
        // it.
        ASSERT_TRUE(FromJsonValue(Parsed(c.Text), tuning, recording.Options)) << c.Text;
        // The whole record is compared, which also proves that the neighbouring fields were left
        // alone.
        EXPECT_EQ(tuning, TuningDataModel()) << c.Text;
        EXPECT_EQ(recording.Mismatches, std::vector<Mismatch>{c.Reported}) << c.Text;
    }
}

TEST(ReflectJson, ABadFieldDoesNotStopTheOthers) {
    SongDataModel song;
    ASSERT_TRUE(FromJson(R"({"ID":"abc","Name":"Kept","Price":"Coin","ThemesID":8})", song));
    EXPECT_EQ(song.ID, 0);
    EXPECT_EQ(song.Name, "Kept");
    // An enum's name is not accepted in place of its number, so "Coin" leaves Free. ThemesID,
    // which comes after both bad fields, is still read.
    EXPECT_EQ(song.Price, PriceType::Free);
    EXPECT_EQ(song.ThemesID, 8);
}

TEST(ReflectJson, IntegersTakeAnyNumberInRangeAndCutFractionsTowardZero) {
    struct Case {
        const char* Text;
        int Expected;
    };
    // The range check allows both int limits. The smallest int is written as -2147483647 - 1
    // because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"3.7", 3},
        {"-3.7", -3},
        {"3.0", 3},
        {"-0.5", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // Starts at a number none of the cases expects, so a read that stores nothing cannot pass.
        int value = 99;
        EXPECT_TRUE(FromJsonValue(Parsed(c.Text), value)) << c.Text;
        EXPECT_EQ(value, c.Expected) << c.Text;
    }
    // Out-of-range values are refused, not wrapped: -1 does not become 255, nor 256 become 0. At
    // the top level, with no field to skip, the refusal is the return value.
    std::uint8_t small = 7;
    EXPECT_FALSE(FromJsonValue(Parsed("-1"), small));
    EXPECT_FALSE(FromJsonValue(Parsed("256"), small));
    EXPECT_EQ(small, 7);
}

TEST(ReflectJson, EnumsAreTheirNumbers) {
    SongDataModel song;
    ASSERT_TRUE(FromJson(R"({"Price":1,"Cost":{"Type":4}})", song));
    EXPECT_EQ(song.Price, PriceType::Ads);
    EXPECT_EQ(song.Cost.Type, PriceType::Free);
    EXPECT_EQ(ToJsonValue(song)["Price"], Json(1));
}

TEST(ReflectJson, ListsAreReplacedAndKeepTheElementsThatFit) {
    RecordingOptions recording;
    SongDataModel song = SampleSong();
    ASSERT_TRUE(FromJsonValue(Parsed(R"({"Tags":[1,"x",3.9,null]})"), song, recording.Options));
    // The held {3, 6} is replaced, not extended: "x" and null drop out and 3.9 is cut to 3.
    // Reported indexes are positions in the JSON array, so null is Tags[3] although the result has
    // two elements.
    EXPECT_EQ(song.Tags, (std::vector<int>{1, 3}));
    EXPECT_EQ(recording.Mismatches, (std::vector<Mismatch>{{"Tags[1]", "int"}, {"Tags[3]", "int"}}));

    // An empty array empties the list, unlike an absent key, which would keep it.
    ASSERT_TRUE(FromJson(R"({"Tags":[]})", song));
    EXPECT_TRUE(song.Tags.empty());
}

TEST(ReflectJson, ListsOfRecordsStartEachElementFromItsDefaults) {
    RecordingOptions recording;
    CatalogueDataModel catalogue;
    catalogue.ListSong = {SampleSong()};
    // The 7 is no object and is skipped, so the song with ID 2 ends up at index 1 while its bad
    // Value is still reported under ListSong[2]. That bad inner field does not cost the song its
    // place.
    const char* text = R"({"Version":4,"ListSong":[{"ID":1},7,{"ID":2,"Cost":{"Value":"free"}}]})";
    ASSERT_TRUE(FromJsonValue(Parsed(text), catalogue, recording.Options));
    EXPECT_EQ(catalogue.Version, 4);
    ASSERT_EQ(catalogue.ListSong.size(), 2u);
    EXPECT_EQ(catalogue.ListSong[0].ID, 1);
    // The default -1, not the 5 of the song that was in this position before: list elements are
    // built anew and do not merge with old ones.
    EXPECT_EQ(catalogue.ListSong[0].ThemesID, -1);
    EXPECT_EQ(catalogue.ListSong[0].Name, "");
    EXPECT_EQ(catalogue.ListSong[1].ID, 2);
    EXPECT_EQ(recording.Mismatches,
              (std::vector<Mismatch>{{"ListSong[1]", "object"}, {"ListSong[2].Cost.Value", "int"}}));

    std::string written = ToJson(catalogue);
    CatalogueDataModel reread;
    ASSERT_TRUE(FromJson(written, reread));
    EXPECT_EQ(reread.ListSong, catalogue.ListSong);
}

TEST(ReflectJson, OptionalsAndMaps) {
    TuningDataModel tuning;
    ASSERT_TRUE(FromJson(R"({"Limit":5,"Weights":{"x":2,"y":"bad"}})", tuning));
    EXPECT_EQ(tuning.Limit, 5);
    // Maps are replaced like lists: the default entry "a" is gone, and "y" is dropped for its bad
    // value.
    EXPECT_EQ(tuning.Weights, (std::map<std::string, int>{{"x", 2}}));

    ASSERT_TRUE(FromJson(R"({"Count":1})", tuning));
    EXPECT_EQ(tuning.Limit, 5);
    // For an optional, null is a real value that clears it, while an absent key keeps the 5. An
    // empty optional is written as null, so it survives a round trip.
    ASSERT_TRUE(FromJson(R"({"Limit":null})", tuning));
    EXPECT_FALSE(tuning.Limit);
    EXPECT_TRUE(ToJsonValue(tuning)["Limit"].is_null());
}

TEST(ReflectJson, InvalidTextGivesAnErrorAndLeavesTheRecord) {
    // Broken syntax and bytes that are not UTF-8 stand beside valid JSON that is not an object: an
    // array, a number and null. The last group must also give an error text when a record is
    // expected.
    const char* texts[] = {
        "",      "{",  R"({"ID":})", R"({"ID":1,})", "nul", R"({"ID":1} trailing)", "{\"Name\":\"\xff\"}",
        "[1,2]", "42", "null",
    };
    for (const char* text : texts) {
        SongDataModel song = SampleSong();
        std::string error;
        EXPECT_FALSE(FromJson(text, song, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(song, SampleSong()) << text;
    }
    SongDataModel song;
    // The error argument is optional; a failure without it is still reported by the return value.
    EXPECT_FALSE(FromJson("{", song));
}

TEST(ReflectJson, WritingTextThatIsNotUtf8DoesNotFail) {
    SongDataModel song;
    song.Name = "bad \xff byte";
    SongDataModel read;
    ASSERT_TRUE(FromJson(ToJson(song), read));
    // The stray byte is written as EF BF BD, the UTF-8 form of U+FFFD, so the text reads back but
    // the original byte is lost.
    EXPECT_EQ(read.Name, "bad \xEF\xBF\xBD byte");
}

TEST(ReflectJson, RemoteCopyKeepsUndefinedKeysAndReportsChangedFields) {
    TuningDataModel tuning;
    tuning.Count = 10;
    tuning.Label = "local";
    RecordingOptions recording;
    const char* remote =
        R"({"Count":10,"Factor":2.5,"Enabled":false,"Ratio":"fast","Limit":4,"NotAField":1})";
    std::vector<std::string> changed = ApplyJson(Parsed(remote), tuning, recording.Options);

    // A field is listed only when its value really changed: Count was already 10, Ratio had the
    // wrong type and NotAField matches no field. The order is that of the Reflect calls, not of
    // the JSON, where Factor comes before Enabled.
    EXPECT_EQ(changed, (std::vector<std::string>{"Enabled", "Factor", "Limit"}));
    EXPECT_EQ(tuning.Count, 10);
    EXPECT_EQ(tuning.Label, "local");
    EXPECT_EQ(tuning.Factor, 2.5f);
    EXPECT_EQ(tuning.Ratio, 0.5);
    EXPECT_EQ(recording.Mismatches, (std::vector<Mismatch>{{"Ratio", "double"}}));

    // A document that is not an object changes nothing and gives an empty list.
    EXPECT_TRUE(ApplyJson(Parsed("[1]"), tuning).empty());
    EXPECT_EQ(tuning.Label, "local");
}

// A record holding references to nodes, single and in a list. Unlike plain values, these need a
// resolver from the caller to be read.
struct LaneMarker {
    float Speed = 1;
    NodeRef Target;
    std::vector<NodeRef> Lanes;
    template <class V> void Reflect(V& v) {
        v("Speed", Speed);
        v("Target", Target);
        v("Lanes", Lanes);
    }
};

// Builds the detached tree Root/Left/Right and installs a resolver that looks paths up below Root.
// Being detached, the tree needs no scene or frame loop.
class FieldSetterTest : public ::testing::Test {
  protected:
    FieldSetterTest() : m_root(Node::CreateDetached("Root")) {
        m_left = Node::Attach(Node::CreateDetached("Left"), m_root.get());
        m_right = Node::Attach(Node::CreateDetached("Right"), m_left);
        // The path arrives without the leading "@" of the JSON text and is relative to m_root.
        // Returning false makes the reader treat the value as a mismatch, and out is left
        // untouched in that case.
        m_recording.Options.ResolveNode = [this](std::string_view path, NodeRef& out) {
            Node* node = m_root->Find(path);
            if (node)
                out = node;
            return node != nullptr;
        };
    }

    // Owns the whole tree; the two raw pointers below refer to nodes inside it and are valid only
    // as long as it lives.
    std::unique_ptr<Node> m_root;
    Node* m_left = nullptr;
    Node* m_right = nullptr;
    RecordingOptions m_recording;
    LaneMarker m_marker;
};

TEST_F(FieldSetterTest, SetsNamedFieldsAndReportsUnknownOnes) {
    EXPECT_EQ(SetField(m_marker, "Speed", Json(2.5), m_recording.Options), FieldSetResult::Set);
    EXPECT_EQ(m_marker.Speed, 2.5f);
    EXPECT_EQ(SetField(m_marker, "Sped", Json(3), m_recording.Options), FieldSetResult::UnknownField);
    // Names must match exactly, including case.
    EXPECT_EQ(SetField(m_marker, "speed", Json(3), m_recording.Options), FieldSetResult::UnknownField);
    EXPECT_EQ(SetField(m_marker, "Speed", Json("fast"), m_recording.Options), FieldSetResult::Mismatch);
    EXPECT_EQ(m_marker.Speed, 2.5f);
    // Only the wrongly typed value is recorded. An unknown name is told through the return value
    // alone.
    EXPECT_EQ(m_recording.Mismatches, (std::vector<Mismatch>{{"Speed", "float"}}));
}

TEST_F(FieldSetterTest, ResolvesNodeReferencesThroughTheCaller) {
    EXPECT_EQ(SetField(m_marker, "Target", Json("@Left/Right"), m_recording.Options), FieldSetResult::Set);
    EXPECT_EQ(m_marker.Target.Get(), m_right);
    EXPECT_EQ(SetField(m_marker, "Lanes", Parsed(R"(["@Left", "@Left/Right"])"), m_recording.Options),
              FieldSetResult::Set);
    EXPECT_EQ(m_marker.Lanes, (std::vector<NodeRef>{m_left, m_right}));
    EXPECT_TRUE(m_recording.Mismatches.empty());

    // Null clears a reference and counts as a successful set, whereas a number field refuses it.
    EXPECT_EQ(SetField(m_marker, "Target", Json(nullptr), m_recording.Options), FieldSetResult::Set);
    EXPECT_FALSE(m_marker.Target);
}

TEST_F(FieldSetterTest, ReferencesThatDoNotResolveAreMismatches) {
    m_marker.Target = m_left;
    EXPECT_EQ(SetField(m_marker, "Target", Json("@Missing"), m_recording.Options), FieldSetResult::Mismatch);
    // The node Left exists, but without the "@" the string is not taken as a reference.
    EXPECT_EQ(SetField(m_marker, "Target", Json("Left"), m_recording.Options), FieldSetResult::Mismatch);
    EXPECT_EQ(SetField(m_marker, "Target", Json(3), m_recording.Options), FieldSetResult::Mismatch);
    EXPECT_EQ(m_marker.Target.Get(), m_left);
    EXPECT_EQ(SetField(m_marker, "Lanes", Parsed(R"(["@Left", "@Nope"])"), m_recording.Options),
              FieldSetResult::Mismatch);
    // Mismatch does not mean unchanged here: as with other lists, the elements that resolve are
    // stored and the bad one is dropped.
    EXPECT_EQ(m_marker.Lanes, (std::vector<NodeRef>{m_left}));
    EXPECT_EQ(m_recording.Mismatches.back(), (Mismatch{"Lanes[1]", "NodeRef"}));

    // Without a resolver nothing resolves.
    EXPECT_EQ(SetField(m_marker, "Target", Json("@Left")), FieldSetResult::Mismatch);
    EXPECT_EQ(m_marker.Target.Get(), m_left);
}

TEST(ReflectJson, ListsFieldNamesAndTypes) {
    std::vector<FieldInfo> fields = ListFields(TuningDataModel());
    std::vector<std::pair<std::string, std::string>> listed;
    for (const FieldInfo& field : fields)
        listed.emplace_back(field.Name, field.Type);
    // The type names are the ones used in mismatch reports, except that an optional is listed as
    // optional<int> while a bad value for it is reported as int.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"Enabled", "bool"},
                                                                        {"Count", "int"},
                                                                        {"Big", "int64"},
                                                                        {"Factor", "float"},
                                                                        {"Ratio", "double"},
                                                                        {"Label", "string"},
                                                                        {"Limit", "optional<int>"},
                                                                        {"Weights", "map<string, int>"},
                                                                        {"Steps", "list<float>"},
                                                                        {"Offset", "object"}}));
    // Fields are listed in the order of the Reflect calls, so index 2 is Lanes, and index 3 below
    // is Price.
    EXPECT_EQ(ListFields(LaneMarker())[2].Type, "list<NodeRef>");
    EXPECT_EQ(ListFields(SongDataModel())[3].Type, "enum");
}

} // namespace
