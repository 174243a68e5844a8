// Record schemas: each attribute kind written as declared, absent and missing attributes, wrong
// shapes named.
#include <gtest/gtest.h>

#include "dynamo/JsonCodec.h"
#include "dynamo/RecordSchema.h"

using namespace dynamo;

namespace {
// Used only as an element of Sample's Cards. Its flag is declared with FieldKind::Bool and is
// stored as BOOL, while Sample's Active, a bool with no kind given, is stored as the number 1.
struct Card {
    std::optional<std::string> ImageUri;
    bool IsCorrect = false;
    // The static local is built on the first call and shared from then on; C++ guarantees that
    // this happens once even with several threads.
    static const RecordSchema<Card>& Schema() {
        static const RecordSchema<Card> schema =
            RecordSchema<Card>("Test.Card", "", "")
                .Field("ImageUri", &Card::ImageUri)
                .Field("IsCorrect", &Card::IsCorrect, FieldKind::Bool);
        return schema;
    }
};

// Holds the same C++ type under different declarations, so the tests can tell them apart: Values
// is an ordered list but Tags a number set, Answers an ordered list but Areas a string set.
struct Sample {
    // An empty optional leaves its attribute out of the item, whereas a plain string such as Plain
    // is written even when it is empty.
    std::optional<std::string> Id;
    std::optional<std::string> Note;
    std::string Plain;
    // The default is not zero, so a test can tell a field that was left alone from one that was
    // overwritten with 0.
    std::int32_t Count = 7;
    std::int64_t When = 0;
    bool Active = false;
    float Ratio = 0;
    std::vector<float> Values;
    std::vector<float> Tags;
    std::optional<std::vector<std::string>> Areas;
    std::map<std::string, std::int32_t> Scores;
    std::map<std::string, std::string> Words;
    std::vector<Card> Cards;
    std::vector<std::map<std::string, std::string>> Concepts;
    std::vector<std::string> Answers;

    static const RecordSchema<Sample>& Schema() {
        // Attribute names are given separately from the members: the member Values is stored as
        // "values" in lower case, and that spelling is the one used in items and in error texts.
        static const RecordSchema<Sample> schema =
            RecordSchema<Sample>("Test.Sample", "Samples", "Id")
                .Field("Id", &Sample::Id)
                .Field("Note", &Sample::Note)
                .Field("Plain", &Sample::Plain)
                .Field("Count", &Sample::Count)
                .Field("When", &Sample::When)
                .Field("Active", &Sample::Active)
                .Field("Ratio", &Sample::Ratio)
                .Field("values", &Sample::Values, FieldKind::NumberList)
                .Field("Tags", &Sample::Tags)
                .Field("Areas", &Sample::Areas)
                .Field("Scores", &Sample::Scores)
                .Field("Words", &Sample::Words)
                .Field("Cards", &Sample::Cards)
                .Field("Concepts", &Sample::Concepts)
                .Field("Answers", &Sample::Answers, FieldKind::StringList);
        return schema;
    }
};
}  // namespace

TEST(RecordSchema, WritesEachKindAsDeclared) {
    Sample s;
    s.Id = "p1";
    s.Count = -3;
    s.When = 1700000000123;
    s.Active = true;
    // 0.25 and 0.5 are exact in binary, so their decimal text comes out short and the expected
    // JSON can be compared letter by letter.
    s.Ratio = 0.25f;
    s.Values = {0.5f, 0.5f, 2};
    s.Tags = {1, 2};
    s.Areas = std::vector<std::string>{"a1"};
    s.Scores = {{"t1", 10}};
    s.Words = {{"k", "v"}};
    s.Cards = {Card{"img.png", true}};
    const Item item = Sample::Schema().ToItem(s);
    // The pieces join into one JSON text with the attributes sorted by byte value, so the
    // lower-case "values" comes after "Words". Note is missing because it was never set.
    EXPECT_EQ(
        EncodeItem(item),
        R"({"Active":{"N":"1"},"Answers":{"L":[]},"Areas":{"SS":["a1"]},"Cards":{"L":[{"M":{"ImageUri":{"S":"img.png"},)"
        R"("IsCorrect":{"BOOL":true}}}]},"Concepts":{"L":[]},"Count":{"N":"-3"},"Id":{"S":"p1"},"Plain":{"S":""},)"
        R"("Ratio":{"N":"0.25"},"Scores":{"M":{"t1":{"N":"10"}}},"Tags":{"NS":["1","2"]},)"
        R"("When":{"N":"1700000000123"},"Words":{"M":{"k":{"S":"v"}}},)"
        R"("values":{"L":[{"N":"0.5"},{"N":"0.5"},{"N":"2"}]}})");
    const Sample back = Sample::Schema().FromItem(item);
    EXPECT_EQ(back.Values, s.Values);  // order and repeats kept
    EXPECT_EQ(back.Areas, s.Areas);
    EXPECT_EQ(back.Cards.size(), 1u);
    EXPECT_TRUE(back.Cards[0].IsCorrect);
    EXPECT_EQ(back.When, s.When);
}

TEST(RecordSchema, OrderedListsAndListsOfMaps) {
    Sample s;
    s.Id = "q";
    s.Answers = {"b", "a", "b"};  // positions matter: the right answer is counted from 1
    // The second map is empty and must come back as an empty map in its place, not be dropped from
    // the list.
    s.Concepts = {{{"Concept", "x"}, {"Definition", "y"}}, {}};
    const Item item = Sample::Schema().ToItem(s);
    EXPECT_TRUE(item.at("Answers").Is(AttributeType::L));
    // Goes through JSON text as well, so the encoder and decoder must keep order and repeats just
    // as the schema does.
    const Sample back = Sample::Schema().FromItem(DecodeItem(EncodeItem(item)));
    EXPECT_EQ(back.Answers, s.Answers);
    EXPECT_EQ(back.Concepts, s.Concepts);
    // Concepts holds maps of strings, so a number as a map value is refused instead of being
    // turned into text.
    EXPECT_THROW(
        Sample::Schema().FromItem(DecodeItem(R"({"Concepts":{"L":[{"M":{"a":{"N":"1"}}}]}})")),
        Error);
}

TEST(RecordSchema, AbsentTextsAndListsAreAbsentAttributes) {
    Sample s;
    s.Id = "p1";
    const Item item = Sample::Schema().ToItem(s);
    EXPECT_FALSE(item.count("Note"));
    EXPECT_FALSE(item.count("Areas"));
    EXPECT_FALSE(item.count("Tags"));  // an empty set cannot be stored
    // A list may be empty where a set may not, so "values" is still written, with no elements.
    EXPECT_TRUE(item.at("values").AsList().empty());
}

TEST(RecordSchema, MissingAttributesKeepDefaultsAndUnknownOnesAreIgnored) {
    // Note is present but holds NULL, which must read the same as a missing attribute. Other is
    // not in the schema and must cause no error.
    const Item item = DecodeItem(R"({"Id":{"S":"x"},"Other":{"S":"?"},"Note":{"NULL":true}})");
    const Sample s = Sample::Schema().FromItem(item);
    EXPECT_EQ(s.Id, "x");
    EXPECT_EQ(s.Count, 7);
    EXPECT_FALSE(s.Note);
}

TEST(RecordSchema, ReadsWhatOtherWritersStore) {
    // boto3 stores Python booleans as BOOL and lists as L; numbers may carry fractions.
    const Item item =
        DecodeItem(R"({"Id":{"S":"x"},"Active":{"BOOL":true},"Areas":{"L":[{"S":"a"}]},)"
                   R"("values":{"NS":["3"]},"Count":{"N":"5.0"}})");
    // Reading is wider than writing: Active accepts BOOL besides a number, Areas a list besides a
    // set, and "values" a set besides a list. "5.0" is taken as 5 because its fraction is zero.
    const Sample s = Sample::Schema().FromItem(item);
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(s.Areas, std::vector<std::string>{"a"});
    EXPECT_EQ(s.Values, std::vector<float>{3});
    EXPECT_EQ(s.Count, 5);
}

TEST(RecordSchema, WrongShapesNameTheAttribute) {
    // Each name is a path to the innermost wrong value: a map key follows a dot, a list position
    // stands in brackets and counts from 0. The quotes are part of the search, so "Cards[0]"
    // cannot match an error about "Cards[0].IsCorrect". 3000000000 is a whole number but exceeds
    // the 32-bit maximum of 2147483647.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Count":{"S":"5"}})", "\"Count\""},
        {R"({"Count":{"N":"1.5"}})", "\"Count\""},
        {R"({"Count":{"N":"3000000000"}})", "\"Count\""},
        {R"({"Scores":{"S":"x"}})", "\"Scores\""},
        {R"({"Scores":{"M":{"a":{"S":"x"}}}})", "\"Scores.a\""},
        {R"({"Cards":{"L":[{"S":"x"}]}})", "\"Cards[0]\""},
        {R"({"Cards":{"L":[{"M":{"IsCorrect":{"S":"x"}}}]}})", "\"Cards[0].IsCorrect\""},
        {R"({"values":{"L":[{"N":"1"},{"S":"2"}]}})", "\"values[1]\""},
        {R"({"Id":{"M":{}}})", "\"Id\""},
    };
    for (const auto& [json, name] : cases) {
        try {
            Sample::Schema().FromItem(DecodeItem(json));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(RecordSchema, KeyOfRefusesAMissingHashKey) {
    Sample s;
    // An unset key and an empty one are refused alike, before a request with an unusable key could
    // be built.
    EXPECT_THROW(Sample::Schema().KeyOf(s), Error);
    s.Id = "";
    EXPECT_THROW(Sample::Schema().KeyOf(s), Error);
    s.Id = "k";
    EXPECT_EQ(Sample::Schema().KeyOf(s).at("Id").Scalar(), "k");
}
