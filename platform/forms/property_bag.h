#pragma once
// The stored design properties of a control, as the screen keeps them: a
// value equal to its write default is not stored, and a missing value reads
// as its read default. Names keep the order in which they were written.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace platform::forms {

class PropertyBag {
public:
    QVariant read(const QString& name, const QVariant& read_default) const;
    void write(const QString& name, const QVariant& value, const QVariant& write_default);

    bool contains(const QString& name) const;
    const std::vector<std::pair<QString, QVariant>>& values() const { return values_; }

private:
    std::vector<std::pair<QString, QVariant>> values_;
};

}  // namespace platform::forms
