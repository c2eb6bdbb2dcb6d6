// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/TComponent.h"

#include "ui/core/Services.h"

#include <algorithm>

const FormServices& TComponent::Services() const {
    return FOwner ? FOwner->Services() : FormServices::Plain();
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // With its owner cleared, the child's destructor leaves this list alone. Reading back() anew
    // each round copes with a child that deletes its siblings.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        last->FOwner = nullptr;
        FComponents.pop_back();
        delete last;
    }
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        // A component deleted directly leaves the list, or its owner would delete it again.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(const QString& name) const {
    for (TComponent* c : FComponents) {
        // Only direct components are compared; an empty name finds the first unnamed one.
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

void TComponent::SetName(const QString& name) {
    FName = name;
}
