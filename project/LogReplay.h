#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

// What a write-ahead log left beside a project file gives back when SQLite reads it:
// its frames in order up to the first that does not check (its salts, its running
// checksum), and of those the ones up to the last commit. The rest SQLite drops without
// a word. A torn tail (a commit cut short as the program died) is no loss: nothing
// after it was ever committed. A loss is a commit beyond what is read: a later commit
// frame of the same log, frames the log's index says were committed, or a log longer
// than its header whose header does not check, so that none of it is read.
struct LogReplay {
    enum class Loss {
        None,
        Header,  // the header does not check: none of the log is read
        Frame,   // a frame does not check, and a commit follows it
        Indexed, // fewer frames are read than the log's index counts as committed
    };
    Loss loss = Loss::None;
    qint64 framesRead = 0;    // frames SQLite takes into the file
    qint64 framesInLog = 0;   // whole frames the log holds
    qint64 framesIndexed = 0; // frames committed by the log's index of the same log, 0 without one

    bool isWhole() const { return loss == Loss::None; }
};

// The log's replay. `index` is the beginning of the log's index file (the "-shm" file
// beside it), empty when there is none; it is read before the log, since the log only
// grows past what the index says. Reads the log a frame at a time.
LogReplay replayOf(QIODevice& log, QByteArrayView index);
// The same for the log beside a file, read from the files beside it.
LogReplay replayOfLogBeside(const QString& fileName);
