#pragma once

#include "BaseEditor.h"

namespace OVN
{

class KX260Processor;

/** The plate reverb's editor: the framework editor with seventeen film-strip controls bound to the parameters,
    two buttons that step the damper, the VU needle fed by the meter timer every 41 ms, and background artwork
    that follows "Power". Message thread only. */
class KX260Editor : public BaseEditor
{
public:
    explicit KX260Editor (KX260Processor& processorToEdit);
    ~KX260Editor() override;

    void stepDamperDown();
    void stepDamperUp();

    /** Shows the power-on artwork while value (the plain value of "Power") is approximately 1, else the
        power-off artwork. */
    void onPowerParameterChanged (float value);

    std::unique_ptr<ImageButton> damperIncButton;
    std::unique_ptr<ImageButton> damperDecButton;
    std::unique_ptr<juce::ParameterAttachment> damperAttachment;
    juce::Image backgroundOn;
    juce::Image backgroundOff;

private:
    void stepDamper (int step);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KX260Editor)
};

} // namespace OVN
