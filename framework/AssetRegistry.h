#pragma once
// The shared variable and event assets of a run, by name. Composition asks for an
// asset once and hands plain references to every component wired to it.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

class AssetRegistry {
public:
    template <class A>
    A& Get(const std::string& name) {
        auto it = assets_.find(name);
        if (it == assets_.end()) {
            auto asset = std::make_shared<A>();
            A& ref = *asset;
            assets_.emplace(name, Entry{std::type_index(typeid(A)), std::move(asset)});
            return ref;
        }
        if (it->second.type != std::type_index(typeid(A))) {
            throw std::logic_error("asset \"" + name + "\" was made with another type");
        }
        return *static_cast<A*>(it->second.asset.get());
    }
    bool Has(const std::string& name) const { return assets_.count(name) != 0; }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    std::unordered_map<std::string, Entry> assets_;
};
