/*
 * Passes the line and text to InfoLineText and maps its result to an Outcome, keeping malformed
 * input apart from a text not saved.
 */
#include "NewsLineText.h"

#include "news/InfoLineText.h"

ControlProgram::Outcome NewsLineText::set(int line, const QString& text)
{
    using Outcome = ControlProgram::Outcome;
    const InfoLineText::Result result = InfoLineText::set(line, text);
    switch (result.kind) {
    case InfoLineText::Result::Done: return {};
    case InfoLineText::Result::Malformed: return { Outcome::Malformed, result.reason };
    case InfoLineText::Result::NotSaved: break;
    }
    return { Outcome::Refused, result.reason };
}
