// Arbitrary text as a settings CSV file: long lines, NUL bytes, bytes
// beyond Latin-1's printable range, many lines. After any import every
// drop-down has an item, and a save either succeeds or refuses with its
// line. A conversion error report ends the import; that is an answer, not
// a crash.

#include "files/binary_file.h"
#include "files/csv_file.h"
#include "form_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::Harness& h = fuzz::Harness::Get();
  h.Reset();
  const QString path = h.Path("input.csv");
  fuzz::Harness::Write(path, data, size);
  const long reportsBefore = h.reports;
  const Outcome imported = ImportCsvFile(h.form->fields(), path);
  if (imported.line.isEmpty())
    fuzz::Fail("an import with no line");
  if (imported.ok && h.reports != reportsBefore)
    fuzz::Fail("an import reported an error and still says it loaded");
  fuzz::EveryListHasAnItem(*h.form);
  // As the window runs a save: a conversion error report ends it.
  tk::Guarded([&] {
    // A text of the file may hold a NUL byte, where a text read from an
    // image ends: the image comes back exactly from its second generation.
    fuzz::SaveLoadsBack(h, fuzz::SaveImage, LoadBinaryFile, "saved.bin", fuzz::Back::AfterOneRound);
    fuzz::SaveLoadsBack(h, ExportCsvFile, ImportCsvFile, "saved.csv");
  });
  return 0;
}
