/*
 * Stores and looks up the component types that TS_COMPONENT registers, by name, by C++ class and
 * by dense index. byName_ owns the types; the other two tables point into it.
 */
#include "engine/TypeRegistry.h"

#include "engine/Sequence.h"

namespace ts {

const FieldInfo* ComponentType::field(const std::string& fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const OperationInfo* ComponentType::operation(const std::string& operationName) const {
    for (const OperationInfo& op : operations)
        if (op.name == operationName)
            return &op;
    return nullptr;
}

const std::vector<uint32_t>& ComponentType::kinds(const Component& instance) const {
    // The first instance settles the answer for the whole type, once, even with several threads
    // asking. Types registered after that call would be absent from it, so registration has to be
    // finished first.
    std::call_once(kindsOnce_, [&] {
        for (const ComponentType* t : ComponentRegistry::Get().byIndex())
            if (t->isInstance && t->isInstance(instance))
                kinds_.push_back(t->index);
    });
    return kinds_;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

ComponentType& ComponentRegistry::add(std::type_index cppType, const std::string& name) {
    auto& slot = byName_[name];
    // Registering a name again reuses its entry and index, so pointers and indices already handed
    // out stay valid.
    if (!slot) {
        slot = std::make_unique<ComponentType>();
        slot->index = static_cast<uint32_t>(byIndex_.size());
        byIndex_.push_back(slot.get());
    }
    slot->name = name;
    byType_[cppType] = slot.get();
    return *slot;
}

// The order is alphabetical by name, that of the map, not the registration order byIndex() gives.
std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : byName_)
        out.push_back(type.get());
    return out;
}

void StartReturnedSequence(Component& owner, Sequence&& sequence) {
    owner.startSequence(std::move(sequence));
}

} // namespace ts
