#pragma once

// What earlier versions kept before there was a registry: the backups
// folder (each pager's memory before a write) and series journals (a CSV
// line per pager). `registry import` takes them in once; importing again
// adds nothing.

#include "base/outcome.h"

#include <QString>
#include <QStringList>

class Registry;

struct ImportCounts {
  int backups = 0;      // backups taken in as reads
  int journalLines = 0; // journal lines taken in as writes
  int already = 0;      // in the registry before
  int skipped = 0;      // files that are neither
  // Journal lines left out, each said with its file and line: a time that
  // is no ISO 8601 time (a journal edited by hand) names no moment.
  QStringList passedOver;
};

// Takes in every backup (*.bin, *.eep of 1024 bytes) and series journal
// (*.csv with the journal's header) in the folder `path`, or the one file.
// Fails only when the folder cannot be read or the registry not written.
Outcome ImportEarlierRecords(Registry& registry, const QString& path, const QString& desk,
                             ImportCounts* counts);
