#pragma once

#include <QString>

// What goes out to the audience beyond the recording: the HLS (off unless
// HlsOutput is 1; HlsFolder empty is <DataFolder>/hls), its upload, the
// captions drawn on the output, the pushes and when a push that is down is told.
struct DistributionSettings {
    qint16 HlsOutput = 0;
    QString HlsFolder;
    qint32 HlsSegmentSeconds = 0;
    qint32 HlsListSize = 0;
    QString HlsRenditions;
    QString HlsUpload; // an http(s) base URL that takes each file as a PUT
    qint16 CaptionsBurnIn = 0;
    QString PushTargets; // up to four push addresses, split by ","
    double AlertStreamSeconds = 0;
};
