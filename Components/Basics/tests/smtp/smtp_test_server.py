"""The mail server the SMTP client's tests talk to: aiosmtpd on 127.0.0.1, a port of the
system's choice printed as the first line, each message's content appended to the file
given as the first argument, and each message as a mail reader reads it (its subject decoded,
its body) appended in UTF-8 to the file given as the second. MAIL FROM refuse@test gets 530, RCPT TO nobody@test gets 550,
RCPT TO multi@test a two-line 250 reply. Ends when standard input closes."""

import email
import email.policy
import socket
import sys

from aiosmtpd.controller import Controller


class Handler:
    def __init__(self, store, readable):
        self.store = store
        self.readable = readable

    async def handle_MAIL(self, server, session, envelope, address, options):
        if address == "refuse@test":
            return "530 Authentication required"
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address == "nobody@test":
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        if address == "multi@test":
            return "250-Recipient accepted\r\n250 OK"
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content or envelope.content
        with open(self.store, "ab") as out:
            out.write(content)
            out.write(b"<END>\n")
        message = email.message_from_bytes(content, policy=email.policy.default)
        body = message.get_payload(decode=True) or b""
        with open(self.readable, "a", encoding="utf-8") as out:
            out.write("Subject: %s\nBody: %s<END>\n" % (message.get("Subject", ""), body.decode("gbk", "replace")))
        return "250 Message accepted for delivery"


def main():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    controller = Controller(Handler(sys.argv[1], sys.argv[2]), hostname="127.0.0.1", port=port,
                            server_hostname="mail.test", ident="Terrak test")
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
