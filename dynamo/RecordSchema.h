#pragma once
// Record mapping. Each record type declares its attributes once, as a table of
// field descriptors (attribute name, member, kind), and this one codec turns any
// record into an item and back. Attributes the record lacks are ignored when
// reading; attributes the item lacks leave the member at its default.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dynamo/AttributeValue.h"
#include "dynamo/Error.h"
#include "dynamo/FieldCodec.h"

namespace dynamo {

template <class T>
class RecordSchema {
public:
    // `typeName` names the record in messages ("NuvBackend.NuvCampaigns"); an empty
    // `tableName` means the record is only scanned under a table name given then.
    RecordSchema(std::string typeName, std::string tableName, std::string hashKey)
        : typeName_(std::move(typeName)),
          tableName_(std::move(tableName)),
          hashKey_(std::move(hashKey)) {}

    template <class M>
    RecordSchema& Field(const std::string& attribute, M T::*member,
                        FieldKind kind = FieldKind::Auto) {
        Entry entry;
        entry.name = attribute;
        entry.encode = [member, kind](const T& record) {
            return detail::Encode(record.*member, kind);
        };
        entry.decode = [member](const AttributeValue& value, T& record, const std::string& name) {
            detail::Decode(value, record.*member, name);
        };
        entry.reset = [member](T& record) { record.*member = T{}.*member; };
        fields_.push_back(std::move(entry));
        return *this;
    }

    const std::string& typeName() const { return typeName_; }
    const std::string& tableName() const { return tableName_; }
    const std::string& hashKey() const { return hashKey_; }
    std::vector<std::string> AttributeNames() const {
        std::vector<std::string> names;
        for (const auto& f : fields_) {
            names.push_back(f.name);
        }
        return names;
    }

    Item ToItem(const T& record) const {
        Item item;
        for (const auto& f : fields_) {
            if (auto value = f.encode(record)) {
                item.insert_or_assign(f.name, std::move(*value));
            }
        }
        return item;
    }

    // Throws Error (Decode) naming the attribute whose value has the wrong shape.
    void FromItem(const Item& item, T& record, const std::string& prefix = {}) const {
        for (const auto& f : fields_) {
            auto it = item.find(f.name);
            if (it == item.end() || it->second.Is(AttributeType::NUL)) {
                continue;
            }
            f.decode(it->second, record, prefix + f.name);
        }
    }
    T FromItem(const Item& item) const {
        T record{};
        FromItem(item, record);
        return record;
    }

    // As FromItem, but an attribute of the wrong shape or out of range keeps the
    // member's default and is described in `problems`: one bad attribute written
    // by another tool must not lose the whole record (or lock a player out).
    T FromItemKeepingDefaults(const Item& item, std::vector<std::string>& problems) const {
        T record{};
        for (const auto& f : fields_) {
            auto it = item.find(f.name);
            if (it == item.end() || it->second.Is(AttributeType::NUL)) {
                continue;
            }
            try {
                f.decode(it->second, record, f.name);
            } catch (const Error& e) {
                f.reset(record);
                problems.push_back(e.detail());
            }
        }
        return record;
    }

    // The hash key's text for messages ("?" when the item has none).
    std::string KeyText(const Item& item) const {
        auto it = item.find(hashKey_);
        if (it == item.end() ||
            !(it->second.Is(AttributeType::S) || it->second.Is(AttributeType::N))) {
            return "?";
        }
        return it->second.Scalar();
    }

    // The record's key item; throws Error (Validation) when the key is absent.
    Item KeyOf(const T& record) const {
        for (const auto& f : fields_) {
            if (f.name == hashKey_) {
                auto value = f.encode(record);
                if (!value || (value->Is(AttributeType::S) && value->Scalar().empty())) {
                    throw Error(ErrorKind::Validation, "ValidationException",
                                typeName_ + " has no hash key " + hashKey_);
                }
                Item key;
                key.emplace(hashKey_, std::move(*value));
                return key;
            }
        }
        throw Error(ErrorKind::Validation, "ValidationException",
                    typeName_ + " declares no hash key");
    }

private:
    struct Entry {
        std::string name;
        std::function<std::optional<AttributeValue>(const T&)> encode;
        std::function<void(const AttributeValue&, T&, const std::string&)> decode;
        std::function<void(T&)> reset;  // back to the member's default
    };
    std::string typeName_;
    std::string tableName_;
    std::string hashKey_;
    std::vector<Entry> fields_;
};

}  // namespace dynamo
