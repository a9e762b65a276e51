// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Every file the program writes goes through here, so that a full disk, a
// write limit or a power cut leaves either the old bytes or the new ones,
// never a short file and never half a block. Each step is checked: every
// write, the sync to the disk, the rename and the cut back after a failure.
namespace DurableFile {

// The steps that touch the disk, as the fault seam sees them.
enum class Op {
    Open,       // creating the temporary file, opening the file to append to, opening a source
    Read,       // one read of a source being copied
    Write,      // one write call
    Sync,       // fsync / fdatasync of the file
    Close,      // closing a written file (network folders report errors here)
    Rename,     // the temporary file over the target
    FolderSync, // fsync of the folder after a rename or a new file
    Truncate,   // cutting an append back after a failure
};

// Whether a call syncs the folder after a rename or a new file itself, or
// leaves it to the caller, who syncs each folder once (syncFolder) at the
// point where its order of writes needs the names to be on the disk.
enum class FolderSync { Now, ByCaller };

// Writes `bytes` to a temporary file beside `path`, syncs it, renames it over
// `path` and syncs the folder. On failure the temporary file is removed and
// the old file stands as it was. A failed folder sync after the rename is
// reported too, though the file then already has its new content.
bool replace(const QString& path, const QByteArray& bytes, QString* error = nullptr,
             FolderSync folderSync = FolderSync::Now);

// Appends `block` whole or not at all: on any failure the file is cut back to
// its former length (or removed when this call created it). The block is on
// the disk (fdatasync) when this returns true.
bool append(const QString& path, const QByteArray& block, QString* error = nullptr,
            FolderSync folderSync = FolderSync::Now);

// Puts the renames and new names of a folder on the disk. Folders that
// cannot be synced at all (some network file systems) pass.
bool syncFolder(const QString& folder, QString* error = nullptr);

// Copies `source` over `destination` the way replace() writes: the
// destination is its old file or a complete copy, never part of one.
bool copyReplacing(const QString& source, const QString& destination, QString* error = nullptr);

// Temporary files are named ".NAME.kasapro-XXXX" beside their target; a
// crash or a kill may leave one behind. True for such a name (and for the
// older "NAME.kasapro-XXXX").
bool isTemporaryName(const QString& name);
// Removes every leftover temporary file in a folder the program alone
// writes (its program folder, haraket, posfis); the number removed.
int removeLeftovers(const QString& folder);
// Removes the leftover temporary files of one target, in a folder other
// programs write too; only those older than `olderThanSeconds` (0: all),
// so that another till's write under way is not disturbed.
int removeLeftoversOf(const QString& target, qint64 olderThanSeconds = 0);

// The fault seam for tests. Before every step the injector, when set, is
// asked; it returns 0 to let the step run, or an errno (ENOSPC, EFBIG, EIO)
// that the step then fails with, as the system would report it.
using FaultInjector = std::function<int(Op)>;
FaultInjector setFaultInjector(FaultInjector injector); // returns the one before

// Turkish name of a step, for messages ("yazma", "diske aktarma", ...).
QString opName(Op op);

} // namespace DurableFile
