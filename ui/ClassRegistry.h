// The classes a description may name: for each, how to create it, whether it
// holds child controls, and its property table, one line a property.
//
// A property's parser checks a value from the description and turns it into
// an applier; nothing is created until every value of a description parsed.
#pragma once

#include "ui/Events.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <utility>
#include <variant>
#include <vector>

class TComponent;

// A handler a form offers to its description, by name.
using Handler = std::variant<TNotifyEvent, TKeyPressEvent>;
struct NamedHandler {
    QString name;
    Handler handler;
};

// What a parser may look things up in: the handlers of the form being read.
struct ParseContext {
    const std::vector<NamedHandler>& handlers;
};

using Applier = std::function<void(TComponent&)>;
// On a bad value: returns an empty applier and says why in error.
using PropertyParser =
    std::function<Applier(const QJsonValue& value, const ParseContext& context, QString& error)>;

struct PropertyEntry {
    const char* name;
    PropertyParser parse;
};

struct ClassInfo {
    const char* name;
    const ClassInfo* base;
    // Empty for classes a description cannot create (the form itself).
    std::function<TComponent*(TComponent* owner)> create;
    bool acceptsControls;
    std::vector<PropertyEntry> properties;

    // Looks in this class, then in its bases.
    const PropertyParser* FindProperty(const QString& property) const;
    bool InheritsFrom(const ClassInfo& other) const;
};

namespace ClassRegistry {

const ClassInfo* Find(const QString& className);

// The class information of a component class: ClassOf<TEdit>().
template <class T> const ClassInfo& ClassOf();

} // namespace ClassRegistry
