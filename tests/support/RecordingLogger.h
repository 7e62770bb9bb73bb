/*
 * Records every report an AbstractLogger receives, each kind in its own list, all guarded by one
 * mutex, so reports may arrive from any thread while the test reads copies. The getters copy a
 * list under the lock through locked(); the filtering helpers work on such a copy outside it.
 * value() and setValue() keep a string-keyed store in memory and ignore their integer argument.
 */
#pragma once

// An AbstractLogger that keeps every report, with a per-well store in memory.

#include "decoder/AbstractLogger.h"
#include "decoder/DecodedValue.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class RecordingLogger : public AbstractLogger {
public:
    struct PumpReport {
        bool on;
        int seconds;
    };

    // Runs in the reporting thread before an info line is kept.
    std::function<void(const QString&)> onInfo;

    void error(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_errors << text;
    }
    void info(const QString& text) override
    {
        // Called before taking the mutex: the callback may call the getters, which would deadlock
        // on the non-recursive std::mutex if the lock were held.
        if (onInfo)
            onInfo(text);
        std::lock_guard lock(m_mutex);
        m_infos << text;
    }
    void pressure(double level) override
    {
        std::lock_guard lock(m_mutex);
        m_pressures.push_back(level);
    }
    void pumps(bool on, int seconds) override
    {
        std::lock_guard lock(m_mutex);
        m_pumps.push_back({on, seconds});
    }
    void decoded(const DecodedValue& value) override
    {
        std::lock_guard lock(m_mutex);
        m_decoded.push_back(value);
    }
    QVariant value(std::string_view key, int) override
    {
        std::lock_guard lock(m_mutex);
        // An unknown key returns a default-constructed QVariant.
        return m_store.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
    void setValue(std::string_view key, const QVariant& value, int) override
    {
        std::lock_guard lock(m_mutex);
        m_store.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), value);
    }

    QStringList errors() const { return locked(m_errors); }
    QStringList infos() const { return locked(m_infos); }
    std::vector<double> pressures() const { return locked(m_pressures); }
    std::vector<PumpReport> pumpReports() const { return locked(m_pumps); }
    std::vector<DecodedValue> decodedValues() const { return locked(m_decoded); }

    // Filters one snapshot from decodedValues(), so values reported meanwhile are not seen.
    std::vector<DecodedValue> completeValues(const std::string& name) const
    {
        std::vector<DecodedValue> found;
        for (const DecodedValue& value : decodedValues())
            if (value.complete && value.name == name)
                found.push_back(value);
        return found;
    }
    std::vector<DecodedValue> valuesNamed(const std::string& name) const
    {
        std::vector<DecodedValue> found;
        for (const DecodedValue& value : decodedValues())
            if (value.name == name)
                found.push_back(value);
        return found;
    }
    // Complete values in arrival order, without the sync reports.
    std::vector<DecodedValue> completeWords() const
    {
        std::vector<DecodedValue> found;
        for (const DecodedValue& value : decodedValues())
            if (value.complete && value.name != "Sync")
                found.push_back(value);
        return found;
    }

private:
    // Returns a copy made while the lock is held, so callers never read a member another thread is
    // appending to.
    template <typename T>
    T locked(const T& member) const
    {
        std::lock_guard lock(m_mutex);
        return member;
    }

    mutable std::mutex m_mutex;
    QStringList m_errors;
    QStringList m_infos;
    std::vector<double> m_pressures;
    std::vector<PumpReport> m_pumps;
    std::vector<DecodedValue> m_decoded;
    // Keys are the UTF-8 decoding of the string_view passed to value() and setValue(); a later
    // setValue() of the same key replaces the earlier value.
    QHash<QString, QVariant> m_store;
};
