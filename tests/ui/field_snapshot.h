#pragma once

// The values of all stored settings, by control name, for comparing whole
// windows.

#include "settings/field_table.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>

#include <cstring>

// A field's value as text: the text, the item index, or checked/unchecked.
// A name the table does not hold reads as such, so a misspelt name in a test
// fails its comparison instead of ending the whole run.
inline QString FieldValue(const Fields& f, const QString& name)
{
  const FieldDescriptor* field = FindField(name);
  if (!field)
    return QStringLiteral("<no field %1>").arg(name);
  switch (field->kind) {
  case FieldKind::Text:
    return f.edit(name)->text();
  case FieldKind::List:
    return QString::number(f.list(name)->currentIndex());
  case FieldKind::Check:
    return f.check(name)->isChecked() ? "checked" : "unchecked";
  default:
    return QString();
  }
}

inline QMap<QString, QString> StoredSettings(const Fields& f)
{
  // Not stored in the image: shown only, or kept by the window itself.
  static const QSet<QString> unstored = {"TxtPagerNumber", "contrastUnlock", "lcddrv", "decoder"};
  QMap<QString, QString> values;
  for (const FieldDescriptor& d : FieldTable()) {
    if (unstored.contains(d.name) || d.name.startsWith("autoinc"))
      continue;
    // Stored only while their folder is checked, or while urgent calls are
    // not assigned one by one.
    if (d.name.startsWith("pubboxlength") &&
        !f.check("pubboxact" + d.name.mid(int(strlen("pubboxlength"))))->isChecked())
      continue;
    if (d.name == "urgcalltype" && f.check("method28a")->isChecked())
      continue;
    if (d.kind == FieldKind::Text || d.kind == FieldKind::List || d.kind == FieldKind::Check)
      values[d.name] = FieldValue(f, d.name);
  }
  return values;
}

// The names whose values differ, with both values.
inline QStringList Differences(const QMap<QString, QString>& a, const QMap<QString, QString>& b)
{
  QStringList out;
  for (auto it = a.cbegin(); it != a.cend(); ++it)
    if (b.value(it.key()) != it.value())
      out << it.key() + ": '" + it.value() + "' vs '" + b.value(it.key()) + "'";
  return out;
}
