#pragma once
// The changed flags of the fields that act when they are left: a field's
// change sets its flag, getting the focus clears it, and leaving acts only
// while it is set. Each field (each element of a control array) has its own
// flag; a field never marked reads as unchanged.

#include <QSet>

class QWidget;

namespace orvane {

class Changed_Flags {
public:
    void set(const QWidget* field) { set_.insert(field); }
    void clear(const QWidget* field) { set_.remove(field); }
    bool is_set(const QWidget* field) const { return set_.contains(field); }

private:
    QSet<const QWidget*> set_;
};

}  // namespace orvane
