#pragma once

#include <functional>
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
        // Both show the same figures: to a tenth of a LU, none below the absolute gate.
        bool showsAs(const Reading& other) const;
        static bool reads(double lufs);
    };
    Reading reading() const;
    // `tell` runs on the meter's thread when the figures shown change, at
    // most ten times a second (never while they stand still); none: nobody is told.
    void onChange(std::function<void()> tell);
    // A new entry went on air: its figures start again.
    void startEntry();

private:
    struct Capture;
    std::shared_ptr<Capture> m_capture;
};
