#pragma once

#include <QLockFile>

#include <memory>

// One running copy per user: a lock file in the user's runtime folder; and,
// when a program folder is given, one copy per program folder too, so that
// two users (each with a runtime folder of their own) never run two tills on
// the same stores and numbers. A lock left by a copy that was killed is taken
// over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name, const QString& programDir = QString());
    // True when this copy is the only one running.
    bool acquired() const { return m_acquired; }

private:
    std::unique_ptr<QLockFile> m_userLock;
    std::unique_ptr<QLockFile> m_folderLock;
    bool m_acquired = false;
};
