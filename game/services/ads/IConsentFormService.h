#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Quillfen {

// Where the player stands on consent to ads.
enum class ConsentStatus {
    // Not looked up yet, or the look-up failed.
    Unknown,
    // The player must answer the consent form and has not.
    Required,
    // No answer is needed where the player is.
    NotRequired,
    // The player answered (either way); the service remembers it.
    Obtained,
};

// What the game asks of a consent form service. Its completions may come on any thread.
class IConsentFormService {
  public:
    // Called with an error description when the step failed.
    using Completion = std::function<void(std::optional<std::string> error)>;

    virtual ~IConsentFormService() = default;

    // Finds out whether this player must answer the form.
    virtual void RequestConsentInfoUpdate(Completion completed) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    // The answer while the status is Obtained: whether the player agreed.
    virtual bool IsConsentGiven() const = 0;
    // Gets the form ready to be shown.
    virtual void LoadForm(Completion loaded) = 0;
    // Shows the loaded form; dismissed is called once it is gone, answered or not.
    virtual void ShowForm(Completion dismissed) = 0;
};

} // namespace Quillfen
