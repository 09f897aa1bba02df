#pragma once

class SubscriberIC;

// The publisher side of the measurement model.
class PublisherIC
{
public:
    virtual ~PublisherIC() = default;
    virtual void notifyAll() = 0;
    virtual bool subscribe(SubscriberIC* subscriber) = 0;
    virtual bool unsubscribe(SubscriberIC* subscriber) = 0;
    virtual bool isValid() const = 0;
};
