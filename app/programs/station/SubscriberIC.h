#pragma once

class PublisherIC;

// A listener of the measurement model: told of every change.
class SubscriberIC
{
public:
    virtual ~SubscriberIC() = default;
    virtual void update(PublisherIC& publisher) = 0;
    virtual bool isValid() const = 0;
};
