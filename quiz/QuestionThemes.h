#pragma once
// Per question theme: how many questions were answered and how many right, and
// which theme is the player's best and worst.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Guid.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "quiz/QuizAssets.h"

class QuestionThemes : public engine::Component {
public:
    class Theme {
    public:
        std::optional<std::string> name;
        engine::Guid guid;
        std::string guidString;
        std::int16_t total = 0;
        std::int16_t correct = 0;

        Theme() = default;
        explicit Theme(const engine::Guid& id);
        // From a cloud theme record's identifier and name.
        Theme(const std::optional<std::string>& id, const std::optional<std::string>& themeName);
        template <class Record>
        static Theme FromRecord(const Record& record) {
            return Theme(AsOptional(record.Id), AsOptional(record.Name));
        }

        float GetNormal() const;
        void ToByteArray(std::vector<std::uint8_t>& bytes) const;
        // One more answer, held at the most a 16-bit count can carry.
        void Count(bool right);
    };

    // The identifier and name of one cloud theme record.
    struct ThemeRecord {
        std::optional<std::string> Id;
        std::optional<std::string> Name;
    };

    static constexpr std::size_t THEME_BYTES = 20;

    std::vector<std::shared_ptr<Theme>> themes;
    IntPtrVar* pointer = nullptr;
    QuizResultVar* quizResult = nullptr;
    IntPtrVar* themeBest = nullptr;
    IntPtrVar* themeWorst = nullptr;

    // Takes any record list whose records have `Id` and `Name`.
    template <class Record>
    void LoadFromRepository(const std::vector<Record>& repository) {
        std::vector<ThemeRecord> records;
        records.reserve(repository.size());
        for (const auto& r : repository) {
            records.push_back({AsOptional(r.Id), AsOptional(r.Name)});
        }
        LoadThemeRecords(records);
    }
    void LoadThemeRecords(const std::vector<ThemeRecord>& records);
    std::shared_ptr<Theme> FindTheme(const std::optional<std::string>& guid) const;
    void OnQuizResult(const std::shared_ptr<Quiz::QuizResult>& result);
    void Sort();

    void ToByteArray(std::vector<std::uint8_t>& bytes) const;
    // Reads at `position` and advances it. Throws std::out_of_range, changing
    // nothing, when the bytes end inside the section.
    void FromByteArray(const std::vector<std::uint8_t>& bytes, std::size_t& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Theme> FindTheme(const engine::Guid& guid) const;

    template <class T>
    static std::optional<std::string> AsOptional(const T& value) {
        if constexpr (std::is_convertible_v<T, std::string>) {
            return std::string(value);
        } else {
            return value;
        }
    }
    Subscriptions subscriptions_;
};
