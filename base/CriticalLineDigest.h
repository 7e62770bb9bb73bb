#pragma once

#include <QString>

// Critical lines of the Qt message log (stderr, a service manager's journal) that a
// failing step writes again and again, such as a save a full disk refuses every few
// milliseconds: a line is written once, and how often it came again is written when
// the run of it ends (another line, or endRun).
class CriticalLineDigest {
public:
    CriticalLineDigest() = default;
    ~CriticalLineDigest() { endRun(); }
    CriticalLineDigest(const CriticalLineDigest&) = delete;
    CriticalLineDigest& operator=(const CriticalLineDigest&) = delete;

    void say(const QString& line);
    // What failed works again, or the step ends: the next line is written even when
    // it is the same, and the repeats of the run are counted now.
    void endRun();

private:
    QString m_line;
    int m_repeats = 0;
};
