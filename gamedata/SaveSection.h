#pragma once
// A part of the save blob written by another component (the question themes, the
// store campaigns). Readers advance the shared position past what they read and
// return false, changing nothing, when the bytes end inside their part.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "gamedata/ByteForm.h"

namespace GameData {

class SaveSection {
public:
    virtual ~SaveSection() = default;
    virtual void ToByteArray(ByteForm::Bytes& out) const = 0;
    virtual bool FromByteArray(const ByteForm::Bytes& in, std::size_t& pos) = 0;
};

// Any component with ToByteArray(bytes) and FromByteArray(bytes, position): one
// that returns false on short input (the store campaign manager) or one that throws
// std::out_of_range (the question themes).
template <class T>
class SaveSectionOf final : public SaveSection {
public:
    explicit SaveSectionOf(T& target) : target_(target) {}
    void ToByteArray(ByteForm::Bytes& out) const override { target_.ToByteArray(out); }
    bool FromByteArray(const ByteForm::Bytes& in, std::size_t& pos) override {
        if constexpr (std::is_same_v<decltype(target_.FromByteArray(in, pos)), bool>) {
            return target_.FromByteArray(in, pos);
        } else {
            try {
                target_.FromByteArray(in, pos);
                return true;
            } catch (const std::out_of_range&) {
                return false;
            }
        }
    }

private:
    T& target_;
};

}  // namespace GameData
