/*
 * Converts a question list to and from a compact binary form: a version byte, a question count,
 * then the records. A record is a kind code, the fields of that kind and the common fields. The
 * fields carry no tags, so each write method and its read counterpart must keep the same order and
 * types. Encoding leaves out null entries and unknown kinds. Decoding is all or nothing:
 * exceptions thrown by the reading helpers are caught in DecodeQuestionCache and become an error
 * text with no list.
 */
#include "quiz/QuestionCacheFile.h"

#include <algorithm>
#include <typeinfo>

#include "engine/platform/LittleEndian.h"

namespace ExtensionMethods {

using namespace AwsApi::Questions;

namespace {

// These values are stored in the data, so renumbering them would make existing records read as
// another kind. Zero stays unused because KindCode returns it for an unknown kind.
enum KindCodes : std::uint8_t {
    OBJECTIVE = 1,
    IMAGE = 2,
    BOOLEAN = 3,
    CARDS = 4,
    CONCEPT = 5,
};

// The fewest bytes one element can take in the file, so a count can be checked
// against what is left before anything is made for it.
constexpr std::size_t MIN_TEXT = 1;                      // an empty text: its length byte
constexpr std::size_t MIN_CARD = MIN_TEXT + 1;           // picture text, flag
constexpr std::size_t MIN_CONCEPT_MAP = 4;               // an empty map: its entry count
constexpr std::size_t MIN_CONCEPT_ENTRY = 2 * MIN_TEXT;  // key, value
// Kind code, the smallest kind part (a true/false question: two empty texts and
// the answer), then the common part: eight empty texts and the level.
constexpr std::size_t MIN_RECORD = 1 + (2 * MIN_TEXT + 1) + (8 * MIN_TEXT + 4);

// A count read from the data: never negative, never more elements than the bytes
// left could hold at `minBytes` each.
std::size_t ReadCount(BinaryReader& reader, const char* what, std::size_t minBytes) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw CacheFormatError{std::string("negative ") + what + " count " + std::to_string(count)};
    }
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 7
    // bytes left and 2 bytes per element, a count of 3 passes and 4 is refused.
    if (static_cast<std::size_t>(count) > reader.Remaining() / minBytes) {
        throw CacheFormatError{std::string(what) + " count " + std::to_string(count) +
                               " is more than the data holds"};
    }
    return static_cast<std::size_t>(count);
}

// Room for `count` elements, but never more memory than the bytes left in the
// data: an element in memory is larger than its smallest form in the file, and a
// count that passed the check above may still be a lie. The list grows as needed.
template <class T>
void ReserveAtMostTheData(std::vector<T>& list, std::size_t count, const BinaryReader& reader) {
    // With 320 bytes left and elements of 32 bytes in memory, room for at most 10 is reserved,
    // whatever the count says.
    list.reserve(std::min(count, reader.Remaining() / sizeof(T)));
}

// An absent list is written as a count of zero, just like an empty one, so ReadTexts returns an
// empty list for both.
void WriteTexts(const std::optional<std::vector<std::string>>& texts, BinaryWriter& writter) {
    if (!texts) {
        writter.WriteInt32(0);
        return;
    }
    writter.WriteInt32(static_cast<std::int32_t>(texts->size()));
    for (const auto& text : *texts) {
        writter.WriteText(text);
    }
}

std::vector<std::string> ReadTexts(BinaryReader& reader) {
    const std::size_t count = ReadCount(reader, "answer", MIN_TEXT);
    std::vector<std::string> texts;
    ReserveAtMostTheData(texts, count, reader);
    for (std::size_t i = 0; i < count; ++i) {
        texts.push_back(reader.ReadText());
    }
    return texts;
}

void WriteCommon(const BasicQuestion& q, BinaryWriter& w) {
    w.WriteText(q.Id);
    w.WriteText(q.Difficulty);
    w.WriteText(q.Category);
    w.WriteInt32(q.Level);
    w.WriteText(q.Theme);
    w.WriteText(q.ThemeName);
    w.WriteText(q.Area);
    w.WriteText(q.AreaName);
    w.WriteText(q.Campaign);
}

// Must mirror WriteCommon field by field. Swapping two texts would go unnoticed and mix up their
// values, while moving the level would shift the bytes that follow.
void ReadCommon(BasicQuestion& q, BinaryReader& r) {
    q.Id = r.ReadText();
    q.Difficulty = r.ReadText();
    q.Category = r.ReadText();
    q.Level = r.ReadInt32();
    q.Theme = r.ReadText();
    q.ThemeName = r.ReadText();
    q.Area = r.ReadText();
    q.AreaName = r.ReadText();
    q.Campaign = r.ReadText();
}

}  // namespace

void BinaryWriter::WriteInt32(std::int32_t value) {
    // The cast keeps the bit pattern, so -1 is stored as four FF bytes and ReadInt32 turns it back
    // into -1.
    engine::AppendLittleEndian(bytes_, static_cast<std::uint32_t>(value));
}

// Writes the byte length in groups of seven bits, lowest group first, with the high bit set while
// more groups follow. A length of 300 becomes AC 02. An absent value is written as an empty text,
// so the difference is lost on reading.
void BinaryWriter::WriteText(const std::optional<std::string>& value) {
    // The conditional yields a temporary string, a copy when there is a value, and the reference
    // keeps it alive until the method ends.
    const std::string& text = value ? *value : std::string();
    std::size_t length = text.size();
    // The test comes last so that an empty text still gets its single zero length byte.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) {
            group |= 0x80;
        }
        WriteByte(group);
    } while (length != 0);
    bytes_.append(text);
}

std::uint8_t BinaryReader::ReadByte() {
    if (position_ >= bytes_.size()) {
        throw Truncated{};
    }
    return bytes_[position_++];
}

std::int32_t BinaryReader::ReadInt32() {
    std::uint32_t bits = 0;
    if (!engine::ReadLittleEndian(bytes_, position_, bits)) {
        throw Truncated{};
    }
    return static_cast<std::int32_t>(bits);
}

std::string BinaryReader::ReadText() {
    // Wider than the 32 bits of a count because five groups of seven bits can give up to 35 bits.
    std::uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Shifts 0, 7, 14, 21 and 28 are the five bytes allowed; a continuation bit on the fifth
        // ends in this error.
        if (shift > 28) {
            throw CacheFormatError{"text length prefix longer than five bytes"};
        }
        const std::uint8_t group = ReadByte();
        // For AC 02 the first byte adds 44 and the second adds 2 shifted by 7, which is 256,
        // giving 300.
        length |= static_cast<std::uint64_t>(group & 0x7F) << shift;
        if ((group & 0x80) == 0) {
            break;
        }
    }
    // Checked before the string is built, so the copy below cannot read past the end of the data.
    if (length > Remaining()) {
        throw CacheFormatError{"text length " + std::to_string(length) + " runs past the end"};
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_),
                     static_cast<std::size_t>(length));
    position_ += static_cast<std::size_t>(length);
    return text;
}

std::uint8_t AWSExtensionMethods::KindCode(const BasicQuestion& question) {
    // This compares exact dynamic types, so a class derived from one of the listed kinds would
    // give 0.
    const std::type_info& kind = typeid(question);
    if (kind == typeid(ObjectiveQuestion))
        return OBJECTIVE;
    if (kind == typeid(ImageQuestion))
        return IMAGE;
    if (kind == typeid(BooleanQuestion))
        return BOOLEAN;
    if (kind == typeid(CardsQuestion))
        return CARDS;
    if (kind == typeid(ConceptQuestion))
        return CONCEPT;
    return 0;
}

QuestionPtr AWSExtensionMethods::CreateOfKind(std::uint8_t code) {
    switch (code) {
        case OBJECTIVE:
            return std::make_shared<ObjectiveQuestion>();
        case IMAGE:
            return std::make_shared<ImageQuestion>();
        case BOOLEAN:
            return std::make_shared<BooleanQuestion>();
        case CARDS:
            return std::make_shared<CardsQuestion>();
        case CONCEPT:
            return std::make_shared<ConceptQuestion>();
        default:
            // The decoder turns this null into an error that names the record and its code.
            return nullptr;
    }
}

// Picks the overload for the question's real kind, which writes the code and its own fields, and
// then adds the common part. An unknown kind or another version writes nothing at all.
void AWSExtensionMethods::WriteToBinary(const BasicQuestion& question, BinaryWriter& writter,
                                        std::uint8_t version) {
    if (version != CACHE_VERSION) {
        return;
    }
    // The casts below hold because KindCode has matched the exact type.
    switch (KindCode(question)) {
        case OBJECTIVE:
            WriteToBinary(static_cast<const ObjectiveQuestion&>(question), writter, version);
            break;
        case IMAGE:
            WriteToBinary(static_cast<const ImageQuestion&>(question), writter, version);
            break;
        case BOOLEAN:
            WriteToBinary(static_cast<const BooleanQuestion&>(question), writter, version);
            break;
        case CARDS:
            WriteToBinary(static_cast<const CardsQuestion&>(question), writter, version);
            break;
        case CONCEPT:
            WriteToBinary(static_cast<const ConceptQuestion&>(question), writter, version);
            break;
        default:
            return;
    }
    WriteCommon(question, writter);
}

// Like the other overloads for one kind, this writes only the front of a record. Called alone, it
// would leave out the common part that ReadFromBinary expects next.
void AWSExtensionMethods::WriteToBinary(const ObjectiveQuestion& q, BinaryWriter& w,
                                        std::uint8_t version) {
    if (version != CACHE_VERSION)
        return;
    w.WriteByte(OBJECTIVE);
    w.WriteText(q.Question);
    w.WriteInt32(q.CorrectAnswer);
    WriteTexts(q.Answers, w);
}

void AWSExtensionMethods::WriteToBinary(const ImageQuestion& q, BinaryWriter& w,
                                        std::uint8_t version) {
    if (version != CACHE_VERSION)
        return;
    w.WriteByte(IMAGE);
    w.WriteText(q.Question);
    w.WriteText(q.ImageUri);
    w.WriteInt32(q.CorrectAnswer);
    WriteTexts(q.Answers, w);
}

void AWSExtensionMethods::WriteToBinary(const BooleanQuestion& q, BinaryWriter& w,
                                        std::uint8_t version) {
    if (version != CACHE_VERSION)
        return;
    w.WriteByte(BOOLEAN);
    w.WriteText(q.Question);
    w.WriteBool(q.Answer);
    w.WriteText(q.Explanation);
}

void AWSExtensionMethods::WriteToBinary(const CardsQuestion& q, BinaryWriter& w,
                                        std::uint8_t version) {
    if (version != CACHE_VERSION)
        return;
    w.WriteByte(CARDS);
    w.WriteText(q.Question);
    if (!q.Cards) {
        w.WriteInt32(0);
        // Leaves only this overload; the dispatching WriteToBinary still appends the common part.
        return;
    }
    w.WriteInt32(static_cast<std::int32_t>(q.Cards->size()));
    for (const auto& card : *q.Cards) {
        w.WriteText(card.ImageUri);
        w.WriteBool(card.IsCorrect);
    }
}

void AWSExtensionMethods::WriteToBinary(const ConceptQuestion& q, BinaryWriter& w,
                                        std::uint8_t version) {
    if (version != CACHE_VERSION)
        return;
    w.WriteByte(CONCEPT);
    if (!q.Concepts) {
        w.WriteInt32(0);
        return;
    }
    w.WriteInt32(static_cast<std::int32_t>(q.Concepts->size()));
    for (const auto& map : *q.Concepts) {
        // Each map carries its own entry count, since nothing else marks where one map ends and
        // the next begins.
        w.WriteInt32(static_cast<std::int32_t>(map.size()));
        for (const auto& [key, value] : map) {
            w.WriteText(key);
            w.WriteText(value);
        }
    }
}

// Expects the kind code to have been consumed already, because DecodeQuestionCache needs it to
// create the object. The overload is then chosen from the object's type. Another version throws
// here, whereas the writing side just returns.
void AWSExtensionMethods::ReadFromBinary(BasicQuestion& question, BinaryReader& reader,
                                         std::uint8_t version) {
    if (version != CACHE_VERSION) {
        throw CacheFormatError{"version " + std::to_string(version) + " is not 1"};
    }
    switch (KindCode(question)) {
        case OBJECTIVE:
            ReadFromBinary(static_cast<ObjectiveQuestion&>(question), reader, version);
            break;
        case IMAGE:
            ReadFromBinary(static_cast<ImageQuestion&>(question), reader, version);
            break;
        case BOOLEAN:
            ReadFromBinary(static_cast<BooleanQuestion&>(question), reader, version);
            break;
        case CARDS:
            ReadFromBinary(static_cast<CardsQuestion&>(question), reader, version);
            break;
        case CONCEPT:
            ReadFromBinary(static_cast<ConceptQuestion&>(question), reader, version);
            break;
        default:
            throw CacheFormatError{"a record of no known kind"};
    }
    ReadCommon(question, reader);
}

// The version is unnamed in these overloads because the dispatching method has already checked it.
void AWSExtensionMethods::ReadFromBinary(ObjectiveQuestion& q, BinaryReader& r, std::uint8_t) {
    q.Question = r.ReadText();
    q.CorrectAnswer = r.ReadInt32();
    q.Answers = ReadTexts(r);
}

void AWSExtensionMethods::ReadFromBinary(ImageQuestion& q, BinaryReader& r, std::uint8_t) {
    q.Question = r.ReadText();
    q.ImageUri = r.ReadText();
    q.CorrectAnswer = r.ReadInt32();
    q.Answers = ReadTexts(r);
}

void AWSExtensionMethods::ReadFromBinary(BooleanQuestion& q, BinaryReader& r, std::uint8_t) {
    q.Question = r.ReadText();
    q.Answer = r.ReadBool();
    q.Explanation = r.ReadText();
}

void AWSExtensionMethods::ReadFromBinary(CardsQuestion& q, BinaryReader& r, std::uint8_t) {
    q.Question = r.ReadText();
    // A card takes at least 2 bytes, so 10 bytes left admit no more than 5 cards.
    const std::size_t count = ReadCount(r, "card", MIN_CARD);
    std::vector<Card> cards;
    ReserveAtMostTheData(cards, count, r);
    for (std::size_t i = 0; i < count; ++i) {
        Card card;
        card.ImageUri = r.ReadText();
        card.IsCorrect = r.ReadBool();
        cards.push_back(std::move(card));
    }
    // Assigned only after the last card was read, so a throw midway leaves the question's cards as
    // they were.
    q.Cards = std::move(cards);
}

void AWSExtensionMethods::ReadFromBinary(ConceptQuestion& q, BinaryReader& r, std::uint8_t) {
    const std::size_t maps = ReadCount(r, "concept map", MIN_CONCEPT_MAP);
    std::vector<ConceptMap> concepts;
    ReserveAtMostTheData(concepts, maps, r);
    for (std::size_t i = 0; i < maps; ++i) {
        // The check is against all bytes left in the data, not this map's share, so it is only an
        // upper bound; a wrong count can still fail later in ReadText.
        const std::size_t entries = ReadCount(r, "concept entry", MIN_CONCEPT_ENTRY);
        ConceptMap map;
        ReserveAtMostTheData(map, entries, r);
        for (std::size_t e = 0; e < entries; ++e) {
            // Key and value are read in separate statements because the order in which function
            // arguments are evaluated is not fixed, and the key comes first in the data.
            std::string key = r.ReadText();
            std::string value = r.ReadText();
            map.emplace_back(std::move(key), std::move(value));
        }
        concepts.push_back(std::move(map));
    }
    q.Concepts = std::move(concepts);
}

std::string EncodeQuestionCache(const QuestionSequence& questions) {
    // The count precedes the records, so they are counted in a pass of their own. Both loops must
    // use the same filter, or the stored count would not match the records written.
    std::int32_t count = 0;
    for (const auto& q : questions) {
        if (q && AWSExtensionMethods::KindCode(*q) != 0) {
            ++count;
        }
    }
    BinaryWriter writer;
    writer.WriteByte(CACHE_VERSION);
    writer.WriteInt32(count);
    for (const auto& q : questions) {
        if (q && AWSExtensionMethods::KindCode(*q) != 0) {
            AWSExtensionMethods::WriteToBinary(*q, writer, CACHE_VERSION);
        }
    }
    return writer.Take();
}

// Returns the full list, or nothing with the reason in error. On success error is left untouched,
// so the caller should judge by the returned optional.
std::optional<QuestionSequence> DecodeQuestionCache(std::span<const std::uint8_t> bytes,
                                                    std::string& error) {
    BinaryReader reader(bytes);
    try {
        const std::uint8_t version = reader.ReadByte();
        if (version != CACHE_VERSION) {
            throw CacheFormatError{"version " + std::to_string(version) + " is not 1"};
        }
        // The smallest record is 1 + 3 + 12 = 16 bytes, so 100 bytes left allow a count of at most
        // 6.
        const std::size_t count = ReadCount(reader, "question", MIN_RECORD);
        QuestionSequence questions;
        ReserveAtMostTheData(questions, count, reader);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t code = reader.ReadByte();
            QuestionPtr record = AWSExtensionMethods::CreateOfKind(code);
            if (!record) {
                throw CacheFormatError{"record " + std::to_string(i) +
                                       " has the unknown kind code " + std::to_string(code)};
            }
            AWSExtensionMethods::ReadFromBinary(*record, reader, version);
            questions.push_back(std::move(record));
        }
        // Leftover bytes mean that the count and the records disagree, so even a list that was
        // read completely is rejected.
        if (reader.Remaining() != 0) {
            throw CacheFormatError{std::to_string(reader.Remaining()) +
                                   " bytes after the last record"};
        }
        return questions;
    } catch (const BinaryReader::Truncated&) {
        error = "the data ends early";
    } catch (const CacheFormatError& e) {
        error = e.message;
    }
    // Reached only after one of the handlers above; the partly filled list was already destroyed
    // when the exception left the try block.
    return std::nullopt;
}

}  // namespace ExtensionMethods
