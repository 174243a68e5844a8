// The question cache file: its bytes, long texts, round trips, concept maps, absent fields.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "quiz/QuestionCacheFile.h"
#include "quiz/QuestionsSorter.h"
#include "tests/support/PipelineRig.h"

using namespace pipelinetest;
using ExtensionMethods::DecodeQuestionCache;
using ExtensionMethods::EncodeQuestionCache;

namespace {

// A char above 0x7F may be negative, but the conversion to an unsigned byte wraps it back: -56
// becomes 200, or 0xC8.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The loop variable is unsigned so that shifting a high byte cannot give a negative index into the
// digits.
std::string Hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Other tests rely on this order. They cast by position, and they patch byte 5 and byte 6, which
// are the kind code and the first text length of the objective question. The accented texts make
// byte counts differ from character counts.
QuestionSequence OneOfEach() {
    auto objective = Make<ObjectiveQuestion>("o1", 1, "Hard", "AREA_X");
    objective->Question = "Qual?";
    objective->CorrectAnswer = 2;
    objective->Answers = std::vector<std::string>{"a", "b", "çã"};
    objective->ThemeName = "Tema";
    objective->AreaName = "Área";
    auto image = Make<ImageQuestion>("i1", 2, "Medium", "", "CAMP_NATAL");
    image->Question = "Veja";
    image->ImageUri = "q_cliente.png";
    image->CorrectAnswer = 1;
    image->Answers = std::vector<std::string>{"x"};
    auto boolean = Make<BooleanQuestion>("b1", 3, "Easy");
    boolean->Question = "Sim?";
    boolean->Answer = true;
    boolean->Explanation = "Porque sim.";
    auto cards = Make<CardsQuestion>("c1", 4, "Easy");
    cards->Question = "Escolha";
    cards->Cards = std::vector<Card>{{"a.png", true}, {"b.png", false}};
    auto concept_ = Make<ConceptQuestion>("k1", 1, "Hard");
    concept_->Concepts =
        std::vector<ConceptMap>{{{"Concept", "A"}, {"Option1", "a1"}, {"Option2", "a2"}},
                                {{"Concept", "B"}, {"Option1", "b1"}, {"Option2", "b2"}}};
    return {objective, image, boolean, cards, concept_};
}

}  // namespace

TEST(CacheFile, EmptyPoolIsFiveBytes) {
    // One version byte and a four-byte count of zero.
    EXPECT_EQ(Hex(EncodeQuestionCache({})), "01 00 00 00 00");
}

TEST(CacheFile, BooleanRecordBytes) {
    auto q = std::make_shared<BooleanQuestion>();
    q->Question = "Q";
    q->Answer = true;
    q->Explanation = "";
    q->Id = "1";
    q->Difficulty = "Easy";
    q->Level = 2;
    // The first row is version 1 and a count of 1. Then come kind 3, "Q" with its length, the
    // answer, an empty explanation, Id "1", "Easy" with length 4, an empty category, Level 2 in
    // four bytes with the lowest first, and five zero lengths for the absent theme, area and
    // campaign texts.
    EXPECT_EQ(Hex(EncodeQuestionCache({q})),
              "01 01 00 00 00 "
              "03 01 51 01 00 01 31 04 45 61 73 79 00 02 00 00 00 00 00 00 00 00");
}

TEST(CacheFile, LongTextHasTwoBytePrefix) {
    ExtensionMethods::BinaryWriter w;
    w.WriteText(std::string(200, 'x'));
    // A length is stored seven bits at a time, lowest first, with the top bit set when more
    // follow. 200 is 1 * 128 + 72, so the bytes are 72 + 128 = 0xC8 and then 0x01, which makes 202
    // bytes with the text.
    EXPECT_EQ(Hex(w.Bytes().substr(0, 2)), "C8 01");
    EXPECT_EQ(w.Bytes().size(), 202u);
    ExtensionMethods::BinaryWriter big;
    // 20000 is above 16383, the most that two prefix bytes can hold, so this one takes three and
    // is checked by reading it back.
    big.WriteText(std::string(20000, 'y'));
    auto bytes = Bytes(big.Bytes());
    ExtensionMethods::BinaryReader r(bytes);
    EXPECT_EQ(r.ReadText().size(), 20000u);
}

TEST(CacheFile, RoundTripKeepsEveryStoredField) {
    const auto pool = OneOfEach();
    std::string error;
    auto back = DecodeQuestionCache(Bytes(EncodeQuestionCache(pool)), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const auto& a = *pool[i];
        const auto& b = *(*back)[i];
        // The stored kind code must bring back the same class, because the casts further down
        // choose the class by position alone.
        EXPECT_EQ(typeid(a), typeid(b));
        EXPECT_EQ(a.Id, b.Id);
        EXPECT_EQ(a.Difficulty, b.Difficulty);
        EXPECT_EQ(a.Level, b.Level);
        EXPECT_EQ(a.Theme, b.Theme);
        // The file does not tell an absent text from an empty one, so an unset field comes back as
        // an empty string. Comparing the optionals directly would fail for such fields.
        EXPECT_EQ(a.ThemeName.value_or(""), b.ThemeName.value_or(""));
        EXPECT_EQ(a.Area.value_or(""), b.Area.value_or(""));
        EXPECT_EQ(a.AreaName.value_or(""), b.AreaName.value_or(""));
        EXPECT_EQ(a.Campaign.value_or(""), b.Campaign.value_or(""));
        // These two fields are not stored, so they must come back unset.
        EXPECT_FALSE(b.Verified);
        EXPECT_FALSE(b.InGame);
    }
    const auto& o = static_cast<const ObjectiveQuestion&>(*(*back)[0]);
    EXPECT_EQ(o.Question, "Qual?");
    EXPECT_EQ(o.CorrectAnswer, 2);
    EXPECT_EQ(*o.Answers, (std::vector<std::string>{"a", "b", "çã"}));
    const auto& i = static_cast<const ImageQuestion&>(*(*back)[1]);
    EXPECT_EQ(i.ImageUri, "q_cliente.png");
    EXPECT_EQ(i.CorrectAnswer, 1);
    const auto& b = static_cast<const BooleanQuestion&>(*(*back)[2]);
    EXPECT_TRUE(b.Answer);
    EXPECT_EQ(b.Explanation, "Porque sim.");
    const auto& c = static_cast<const CardsQuestion&>(*(*back)[3]);
    ASSERT_EQ(c.Cards->size(), 2u);
    EXPECT_EQ((*c.Cards)[0].ImageUri, "a.png");
    EXPECT_TRUE((*c.Cards)[0].IsCorrect);
    EXPECT_FALSE((*c.Cards)[1].IsCorrect);
    const auto& k = static_cast<const ConceptQuestion&>(*(*back)[4]);
    EXPECT_EQ(*k.Concepts, *static_cast<const ConceptQuestion&>(*pool[4]).Concepts);
}

// Concept maps are lists of pairs, not keyed containers. Sorting the entries or merging repeated
// keys would change the bytes, and this test would fail.
TEST(CacheFile, ConceptMapsFromAnyWriterComeBackByteForByte) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Each file: one concept question whose maps hold these entries, in this order.
    const std::vector<std::vector<Entries>> files = {
        {{{"Option1", "a1"}, {"Concept", "A"}, {"Option2", "a2"}}},
        {{{"Option2", "b2"}, {"Option1", "b1"}, {"Concept", "B"}},
         {{"Concept", "C"}, {"Option1", "c1"}, {"Option2", "c2"}}},
        {{{"Concept", "D"}, {"Concept", "E"}, {"Option1", "d1"}, {"Concept", "D"}}},
        {{}, {{"", ""}, {"", "x"}}},
    };
    // The cases cover keys in other orders, a key repeated with the same and with another value,
    // and a map without entries.
    for (std::size_t f = 0; f < files.size(); ++f) {
        ExtensionMethods::BinaryWriter w;
        w.WriteByte(1);
        w.WriteInt32(1);
        // Kind 5 is a concept question. The bytes are written by hand, so the decoder is tested
        // without help from the encoder.
        w.WriteByte(5);
        w.WriteInt32(static_cast<std::int32_t>(files[f].size()));
        for (const auto& map : files[f]) {
            // The count is of entries, not of different keys: the map with three "Concept" entries
            // and one "Option1" is written as 4.
            w.WriteInt32(static_cast<std::int32_t>(map.size()));
            for (const auto& [key, value] : map) {
                w.WriteText(key);
                w.WriteText(value);
            }
        }
        // Id, Difficulty, Category, Level, Theme, ThemeName, Area, AreaName, Campaign.
        for (const char* text : {"k9", "Hard", ""})
            w.WriteText(std::string(text));
        // Level is a four-byte number between the texts, which is why the texts are written in two
        // loops.
        w.WriteInt32(2);
        for (const char* text : {"T", "Tema", "A", "Área", ""})
            w.WriteText(std::string(text));
        const std::string file = w.Bytes();

        std::string error;
        auto pool = DecodeQuestionCache(Bytes(file), error);
        ASSERT_TRUE(pool) << "file " << f << ": " << error;
        ASSERT_EQ(pool->size(), 1u);
        const auto& k = static_cast<const ConceptQuestion&>(*(*pool)[0]);
        ASSERT_TRUE(k.Concepts);
        ASSERT_EQ(k.Concepts->size(), files[f].size());
        for (std::size_t m = 0; m < files[f].size(); ++m)
            EXPECT_EQ((*k.Concepts)[m], files[f][m]) << "file " << f << " map " << m;
        // Writing the decoded pool again must give the same file, so loading and saving a cache
        // cannot slowly change it.
        EXPECT_EQ(Hex(EncodeQuestionCache(*pool)), Hex(file)) << "file " << f;
    }
    // A repeated key reads as its last value.
    const ConceptMap twice = {{"Concept", "D"}, {"Option1", "d1"}, {"Concept", "E"}};
    // The lookup returns a pointer, null when the key is absent as with "Option2", so it has to be
    // checked before it is read.
    ASSERT_TRUE(ConceptValue(twice, "Concept"));
    EXPECT_EQ(*ConceptValue(twice, "Concept"), "E");
    EXPECT_EQ(ConceptValue(twice, "Option2"), nullptr);
}

TEST(CacheFile, AbsentFieldsReadBackEmpty) {
    auto q = std::make_shared<ObjectiveQuestion>();  // no texts, no answers
    std::string error;
    auto back = DecodeQuestionCache(Bytes(EncodeQuestionCache({q})), error);
    ASSERT_TRUE(back) << error;
    const auto& o = static_cast<const ObjectiveQuestion&>(*(*back)[0]);
    EXPECT_EQ(o.Question, "");
    EXPECT_EQ(o.Id, "");
    // An absent list is stored as a count of zero and comes back as a list that is present but
    // empty.
    EXPECT_TRUE(o.Answers && o.Answers->empty());
}

TEST(CacheFile, BadBytesGiveNoList) {
    const std::string good = EncodeQuestionCache(OneOfEach());
    // Returns a copy of the good file with four bytes at the given place replaced by a number,
    // lowest byte first. Place 1 is the record count, right after the version byte, and -1 is
    // written there as FF FF FF FF.
    auto withInt = [&](std::size_t at, std::int32_t v) {
        std::string s = good;
        for (int k = 0; k < 4; ++k)
            s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string unknownKind = good;
    // Byte 5 follows the version byte and the four count bytes, so it is the kind code of the
    // first record.
    unknownKind[5] = 9;
    std::string textPastEnd = good;
    // In the good file this byte is 5, the length of "Qual?". With 127 the text runs over the
    // fields that follow it.
    textPastEnd[6] = 0x7F;  // the first question text claims 127 bytes
    // Five prefix bytes of seven bits already cover a 32-bit length. Here the fifth still says
    // that more follows, so the reader has to give up and not read on.
    std::string hugePrefix = good.substr(0, 6) + std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6);
    const std::vector<Case> cases = {
        {"empty", "", "ends early"},
        {"truncated", good.substr(0, good.size() - 3), ""},
        {"cut in the header", good.substr(0, 3), "ends early"},
        {"other version", "\x02" + good.substr(1), "version 2"},
        {"unknown kind", unknownKind, "unknown kind code 9"},
        {"negative count", withInt(1, -1), "negative"},
        {"absurd count", withInt(1, 0x7FFFFFFF), "more than the data holds"},
        // As many records as there are bytes left: each record takes far more.
        {"count of the bytes left", withInt(1, static_cast<std::int32_t>(good.size() - 5)),
         "more than the data holds"},
        {"count above the records", withInt(1, 6), ""},
        {"text past the end", textPastEnd, ""},
        {"endless length prefix", hugePrefix, ""},
        {"bytes after the last record", good + "x", "after the last record"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A failed decode must return no list at all, not the records read so far, and must always
        // explain itself.
        EXPECT_FALSE(DecodeQuestionCache(Bytes(c.bytes), error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// The sorter's object stays inactive, so a test can prepare the folder and the resources and then
// call load or save itself. The scratch folder is declared first and so outlives the world and the
// sorter in it.
class CacheFileOnDisk : public testing::Test {
protected:
    ScratchData data;
    engine::LogCapture log;
    engine::World world;
    Quiz::QuestionsSorter* sorter = nullptr;
    CacheFileOnDisk() {
        engine::World::SetCurrent(&world);
        // Resources are shared by the whole process. Clearing them here and in the destructor
        // keeps a set registered by one test out of the next.
        engine::Resources::Clear();
        auto& object = world.CreateObject("Sorter");
        object.SetActive(false);
        sorter = &object.AddComponent<Quiz::QuestionsSorter>();
    }
    ~CacheFileOnDisk() override {
        engine::Resources::Clear();
        // The current-world pointer refers to a member of this fixture, so it is reset before that
        // member is destroyed.
        engine::World::SetCurrent(nullptr);
    }
};

TEST_F(CacheFileOnDisk, SaveThenLoadLeavesNoTemporaryFile) {
    sorter->allQuestions = OneOfEach();
    sorter->SaveQuestionsToFile();
    ASSERT_TRUE(std::filesystem::exists(data.folder / "questions.bin"));
    // Counting every entry in the folder shows that a file used only while saving would have been
    // removed or renamed by now.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.folder)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    auto back = sorter->LoadQuestionsFromFile();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 5u);
}

TEST_F(CacheFileOnDisk, FirstStartReadsTheBuiltInResource) {
    // The built-in resource has the same format as the cache file. No file has been written in
    // this test, so the load has to use the resource.
    engine::Resources::Register("questions", Bytes(EncodeQuestionCache({Make("r1", 1, "Easy")})));
    auto back = sorter->LoadQuestionsFromFile();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0]->Id, "r1");
}

TEST_F(CacheFileOnDisk, UnusableFileGivesOneWarningAndTheBuiltInSet) {
    // The built-in set holds the single question r1 and the good file holds five others, so the
    // size and the Id show which source was used.
    engine::Resources::Register("questions", Bytes(EncodeQuestionCache({Make("r1", 1, "Easy")})));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string good = EncodeQuestionCache(OneOfEach());
    // The damaged bytes end inside the count. Their length is given because a plain literal would
    // stop at the zero byte. A well-formed file without questions counts as unusable too, since a
    // quiz could not be made from it.
    const std::vector<Case> cases = {
        {"damaged", std::string("\x01\x05\x00", 3)},    {"zero bytes", ""},
        {"no questions", EncodeQuestionCache({})},      {"other version", "\x02" + good.substr(1)},
        {"cut short", good.substr(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load. Truncating removes what the previous case left.
        std::ofstream(data.folder / "questions.bin", std::ios::binary | std::ios::trunc) << c.bytes;
        // The log is cleared for each case so that the count below is for this load alone.
        log.Clear();
        auto back = sorter->LoadQuestionsFromFile();
        ASSERT_TRUE(back) << c.name;
        ASSERT_EQ(back->size(), 1u) << c.name;
        EXPECT_EQ((*back)[0]->Id, "r1") << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "question cache file")) << c.name;
    }
    // The sorter starts on the built-in set, so the first stage has questions.
    sorter->gameObject().SetActive(true);
    // The cut short file of the last case is still on disk, so activation has gone through the
    // same fallback.
    ASSERT_EQ(sorter->allQuestions.size(), 1u);
    EXPECT_EQ(sorter->allQuestions[0]->Id, "r1");
}

TEST_F(CacheFileOnDisk, UnusableFileAndNoBuiltInSetGiveNoList) {
    std::ofstream(data.folder / "questions.bin", std::ios::binary) << std::string("\x07", 1);
    EXPECT_FALSE(sorter->LoadQuestionsFromFile());
    // One warning is for the unusable file and one for the missing built-in set; the tests around
    // this one see each of them alone.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(CacheFileOnDisk, NeitherFileNorResourceGivesNoList) {
    EXPECT_FALSE(sorter->LoadQuestionsFromFile());
    // A missing file is normal on a first start and gets no warning of its own, so the single one
    // here is for the missing resource.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}
