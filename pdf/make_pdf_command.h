#pragma once

#include <QString>

namespace vellumo {

// vellumo --make-pdf FILE: the saved page list, restored as at start-up, into the
// PDF at a host path with the same builder, without any screen. No saved pages,
// or a page whose JPEG no longer loads, write nothing: a file that silently
// lacks pages must not replace a good one. Needs the device and its registry;
// releases the page list and the option records it used. Pages go on the
// paper the PDF options choose.
// When PDFs are made searchable, pages without a stored text are recognised
// first; *notice then names the pages whose text could not be recognised, or
// says why none could be (no installed language chosen).
// False with a one-line *reason when no file was written.
bool MakePdfFromSavedPages(const QString& hostPdfPath, QString* reason, QString* notice = nullptr);

} // namespace vellumo
