// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/durable_file.h"

#include <cerrno>
#include <memory>
#include <optional>

// Makes a chosen step of the durable write layer fail, and counts the steps,
// for as long as it lives. Steps are numbered from 1 from its construction;
// with `only`, just the steps of that kind are numbered (and can fail).
//
//   const qint64 steps = [] { InjectedFaults count; save(); return count.count(); }();
//   for (qint64 n = 1; n <= steps; ++n) { InjectedFaults fail(n); save(); ... }
class InjectedFaults {
public:
    // Once: only step `failAt` fails. FullDisk: from step `failAt` on, every
    // write, sync and close fails, as on a disk that has filled up.
    enum class Mode { Once, FullDisk };

    explicit InjectedFaults(qint64 failAt = 0, int error = ENOSPC, Mode mode = Mode::Once,
                            std::optional<DurableFile::Op> only = std::nullopt)
        : m_state(std::make_shared<State>())
    {
        m_state->failAt = failAt;
        m_state->error = error;
        m_state->mode = mode;
        m_state->only = only;
        m_previous = DurableFile::setFaultInjector([state = m_state](DurableFile::Op op) { return state->step(op); });
    }
    ~InjectedFaults() { DurableFile::setFaultInjector(std::move(m_previous)); }
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    qint64 count() const { return m_state->count; }   // steps numbered so far
    qint64 failed() const { return m_state->failed; } // steps made to fail
    bool fired() const { return m_state->failed > 0; }
    DurableFile::Op firstFailedOp() const { return m_state->firstFailedOp; }

private:
    struct State {
        qint64 failAt = 0;
        int error = ENOSPC;
        Mode mode = Mode::Once;
        std::optional<DurableFile::Op> only;
        qint64 count = 0;
        qint64 failed = 0;
        DurableFile::Op firstFailedOp = DurableFile::Op::Open;

        int step(DurableFile::Op op)
        {
            if (only && op != *only)
                return 0;
            ++count;
            bool fail = count == failAt;
            if (mode == Mode::FullDisk && failAt > 0 && count >= failAt)
                fail = op == DurableFile::Op::Write || op == DurableFile::Op::Sync || op == DurableFile::Op::Close;
            if (!fail)
                return 0;
            if (failed++ == 0)
                firstFailedOp = op;
            return error;
        }
    };
    std::shared_ptr<State> m_state;
    DurableFile::FaultInjector m_previous;
};
