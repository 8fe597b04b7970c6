// IRecipientFilter: the players a message, sound or temporary entity goes
// to, as one-based player indices, with its reliable and init-message
// flags. Shared between the engine and the game libraries (slot order is
// the contract).
#pragma once

class IRecipientFilter {
public:
  virtual ~IRecipientFilter() = default;
  virtual bool IsReliable() const = 0;
  // An init message goes into the server's sign-on buffer instead.
  virtual bool IsInitMessage() const = 0;
  virtual int GetRecipientCount() const = 0;
  // The player index (slot + 1) of the n-th recipient.
  virtual int GetRecipientIndex(int slot) const = 0;
};
