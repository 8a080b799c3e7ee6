// Arbitrary bytes and sizes as a pager image file: load, decode into the
// form, then save as an image and as CSV.
//
// The first byte chooses whether the harness seals the image (correct check
// values), so that most inputs get past the check into the decoder.

#include "files/binary_file.h"
#include "files/csv_file.h"
#include "form_harness.h"
#include "image/image_buffer.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::Harness& h = fuzz::Harness::Get();
  h.Reset();
  std::vector<uint8_t> bytes(data, data + size);
  if (!bytes.empty() && (bytes[0] & 1) == 0 && bytes.size() >= 1024) {
    ImageBuffer sealed;
    std::copy_n(bytes.begin(), 1024, sealed.outgoing());
    SealOutgoingImage(sealed);
    std::copy_n(sealed.outgoing(), 1024, bytes.begin());
  }
  const QString path = h.Path("input.bin");
  fuzz::Harness::Write(path, bytes.data(), bytes.size());
  // As the window runs it: a conversion error report ends the handler.
  tk::Guarded([&] {
    const Outcome loaded = LoadBinaryFile(h.form->fields(), path);
    if (loaded.line.isEmpty())
      fuzz::Fail("a load with no line");
    if (!loaded.ok)
      return;
    // A hardware value beyond its list leaves the list with nothing
    // selected, on purpose; the image saves it back as it came.
    fuzz::SaveLoadsBack(h, fuzz::SaveImage, LoadBinaryFile, "saved.bin");
    fuzz::SaveLoadsBack(h, ExportCsvFile, ImportCsvFile, "saved.csv", fuzz::Back::AfterOneRound);
  });
  return 0;
}
