// SPDX-License-Identifier: GPL-3.0-or-later
// The owner tree: every component has an owner that destroys it, and a name
// by which a description and a form's fields refer to it.
#pragma once

#include "ui/core/TObject.h"

#include <QString>

#include <vector>

struct FormServices;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    // Destroys the owned components, the last created first.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponent* FindComponent(const QString& name) const;

    const QString& Name() const { return FName; }
    virtual void SetName(const QString& name);

    // What the system gives the forms: the owner's, or the plain ones for a
    // component that nobody owns.
    virtual const FormServices& Services() const;

    // Called on every component a description created, once all of them have their properties.
    virtual void Loaded() {}

    // True while a description is being read into the component: what follows
    // from several properties together is worked out once, in Loaded.
    bool Loading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    QString FName;
    bool FLoading = false;
};
