#pragma once

#include <memory>

// The loudness of what goes out, read from the output sink's monitor on a
// thread of its own: momentary (400 ms) and short-term (3 s) loudness of
// the output, and the integrated loudness and true peak of the entry on air
// since it started. It follows the sink each time the sound server makes it.
class OutputLoudnessMeter {
public:
    OutputLoudnessMeter();
    ~OutputLoudnessMeter();
    OutputLoudnessMeter(const OutputLoudnessMeter&) = delete;
    OutputLoudnessMeter& operator=(const OutputLoudnessMeter&) = delete;

    // LUFS and dBTP; -inf where nothing sounded yet (or below the gate).
    struct Reading {
        double momentary;
        double shortTerm;
        double entryIntegrated;
        double entryTruePeak;
    };
    Reading reading() const;
    // A new entry went on air: its figures start again.
    void startEntry();

private:
    struct Capture;
    std::shared_ptr<Capture> m_capture;
};
