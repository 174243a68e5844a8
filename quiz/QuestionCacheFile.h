#pragma once
// The binary form of the question pool: the file the game keeps on the device and
// the built-in resource of the same format. Version byte, int32 count, then each
// record (kind code, the kind's fields, the common fields). Little-endian; texts
// are a 7-bit variable-length byte count followed by UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "quiz/Questions.h"

namespace ExtensionMethods {

class BinaryWriter {
public:
    void WriteByte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void WriteInt32(std::int32_t value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteText(const std::optional<std::string>& value);
    const std::string& Bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads from a byte span; any read past its end throws BinaryReader::Truncated.
class BinaryReader {
public:
    struct Truncated {};
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t ReadByte();
    std::int32_t ReadInt32();
    bool ReadBool() { return ReadByte() != 0; }
    std::string ReadText();
    std::size_t Remaining() const { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// One reading failure with what went wrong; the whole read is then refused.
struct CacheFormatError {
    std::string message;
};

class AWSExtensionMethods {
public:
    using BasicQuestion = AwsApi::Questions::BasicQuestion;

    static void WriteToBinary(const BasicQuestion& question, BinaryWriter& writter,
                              std::uint8_t version);
    static void WriteToBinary(const AwsApi::Questions::ObjectiveQuestion& question,
                              BinaryWriter& writter, std::uint8_t version);
    static void WriteToBinary(const AwsApi::Questions::ImageQuestion& question,
                              BinaryWriter& writter, std::uint8_t version);
    static void WriteToBinary(const AwsApi::Questions::BooleanQuestion& question,
                              BinaryWriter& writter, std::uint8_t version);
    static void WriteToBinary(const AwsApi::Questions::CardsQuestion& question,
                              BinaryWriter& writter, std::uint8_t version);
    static void WriteToBinary(const AwsApi::Questions::ConceptQuestion& question,
                              BinaryWriter& writter, std::uint8_t version);

    // The kind code has been read and `question` is an empty record of that kind.
    // Throws BinaryReader::Truncated or CacheFormatError.
    static void ReadFromBinary(BasicQuestion& question, BinaryReader& reader, std::uint8_t version);
    static void ReadFromBinary(AwsApi::Questions::ObjectiveQuestion& question, BinaryReader& reader,
                               std::uint8_t version);
    static void ReadFromBinary(AwsApi::Questions::ImageQuestion& question, BinaryReader& reader,
                               std::uint8_t version);
    static void ReadFromBinary(AwsApi::Questions::BooleanQuestion& question, BinaryReader& reader,
                               std::uint8_t version);
    static void ReadFromBinary(AwsApi::Questions::CardsQuestion& question, BinaryReader& reader,
                               std::uint8_t version);
    static void ReadFromBinary(AwsApi::Questions::ConceptQuestion& question, BinaryReader& reader,
                               std::uint8_t version);

    // An empty record of the kind with that code (1 to 5), or null.
    static AwsApi::Questions::QuestionPtr CreateOfKind(std::uint8_t code);
    // The kind code of a record, 0 for a record of no known kind.
    static std::uint8_t KindCode(const BasicQuestion& question);
};

constexpr std::uint8_t CACHE_VERSION = 1;

// The whole file: version 1, the count, every record in order. Null entries and
// records of no known kind are skipped (the count says what was written).
std::string EncodeQuestionCache(const AwsApi::Questions::QuestionSequence& questions);

// The records of a whole file, or nothing with `error` set (truncated data, another
// version, an unknown kind code, a negative count or one the data cannot hold,
// bytes left over after the last record).
std::optional<AwsApi::Questions::QuestionSequence> DecodeQuestionCache(
    std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace ExtensionMethods
