/*
 * Turns a series event into the name and the flat JSON object that a machine reader gets.
 * SeriesEventJson takes the name from SeriesEventName, adds the cradle when there is one, then
 * picks the remaining fields by kind. Both functions depend on their argument alone and keep no
 * state. The event's text line is left out of the object.
 */
#include "series/series_event.h"

#include <QJsonArray>

QString SeriesEventName(SeriesEventKind kind)
{
  switch (kind) {
  case SeriesEventKind::PutIn:
    return QStringLiteral("put in");
  case SeriesEventKind::NotSupported:
    return QStringLiteral("not supported");
  case SeriesEventKind::NotNeeded:
    return QStringLiteral("not needed");
  case SeriesEventKind::PassedOver:
    return QStringLiteral("passed over");
  case SeriesEventKind::Writing:
    return QStringLiteral("writing");
  case SeriesEventKind::Backup:
    return QStringLiteral("backup");
  case SeriesEventKind::Programmed:
    return QStringLiteral("programmed");
  case SeriesEventKind::Failed:
    return QStringLiteral("failed");
  case SeriesEventKind::Ended:
    return QStringLiteral("ended");
  case SeriesEventKind::CradleGone:
    return QStringLiteral("cradle gone");
  case SeriesEventKind::CradleBack:
    return QStringLiteral("cradle back");
  case SeriesEventKind::RegistryAway:
    return QStringLiteral("registry away");
  case SeriesEventKind::RegistryBack:
    return QStringLiteral("registry back");
  case SeriesEventKind::Summary:
    return QStringLiteral("summary");
  }
  // Reached only by a value outside the enumerators; the name is then a null string.
  return {};
}

QJsonObject SeriesEventJson(const SeriesEvent& e)
{
  QJsonObject o{{"event", SeriesEventName(e.kind)}};
  // Cradles count from 1, so at 0 both keys are absent rather than written as 0 and "".
  if (e.cradle > 0) {
    o.insert("cradle", e.cradle);
    o.insert("port", e.port);
  }
  // A lambda, so the array is built only for the kinds that carry addresses.
  const auto addresses = [&] { return QJsonArray::fromStringList(e.addresses); };
  switch (e.kind) {
  case SeriesEventKind::PutIn:
    o.insert("next", e.pager);
    break;
  case SeriesEventKind::NotSupported:
    o.insert("identity", e.identity);
    o.insert("firmware", e.firmware);
    break;
  case SeriesEventKind::PassedOver:
    o.insert("pager", e.pager);
    o.insert("reason", e.reason);
    break;
  case SeriesEventKind::Writing:
    o.insert("pager", e.pager);
    o.insert("addresses", addresses());
    break;
  case SeriesEventKind::Backup:
    o.insert("pager", e.pager);
    o.insert("file", e.file);
    break;
  case SeriesEventKind::Programmed:
    o.insert("pager", e.pager);
    o.insert("serial", e.serial);
    o.insert("serialBefore", e.serialBefore);
    o.insert("addresses", addresses());
    break;
  case SeriesEventKind::Failed:
    o.insert("pager", e.pager);
    o.insert("serial", e.serial);
    o.insert("reason", e.reason);
    // Written even when false, so a reader finds the key in each failed event.
    o.insert("mayHold", e.mayHold);
    break;
  case SeriesEventKind::Ended:
  case SeriesEventKind::RegistryAway:
    o.insert("reason", e.reason);
    break;
  // With cradle 0, 3 programmed and 1 failed: {"event":"summary","failed":1,"programmed":3}, as
  // QJsonObject keeps its keys sorted.
  case SeriesEventKind::Summary:
    o.insert("programmed", e.programmed);
    o.insert("failed", e.failed);
    break;
  // Named instead of a default, so that a compiler checking switches can point out a kind added
  // later.
  case SeriesEventKind::NotNeeded:
  case SeriesEventKind::CradleGone:
  case SeriesEventKind::CradleBack:
  case SeriesEventKind::RegistryBack:
    break;
  }
  return o;
}
