#pragma once

struct SurveyStation;

// Where the survey tables send stations by WITS; handed in by the window's
// owner, so that the well path code does not reach up into the live session.
class SurveyWitsSink {
public:
    virtual ~SurveyWitsSink() = default;
    // False while the output has no transport to send over.
    virtual bool canSendSurveys() const = 0;
    virtual void sendSurvey(const SurveyStation& station) = 0;
};
