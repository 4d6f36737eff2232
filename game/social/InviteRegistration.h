// Plugs the invitations into the game: the invitation window under "invite_friends", the invite
// button on the levels screen, and the two start-up services (listening for received links, and
// the check for friends not yet paid for). Run once per run, after the levels screen is registered.
#pragma once

namespace zintora {

void RegisterInvitations();

}  // namespace zintora
