#!/usr/bin/python3
"""Reads one mail file with Python's email package (policy default) and prints
what a reader sees as JSON: the tests' reader that is not the writer."""
import base64
import email
import io
import json
import sys
from email import policy
from email.header import decode_header, make_header


def header(message, name, defects):
    """The parsed field, or None; a field the parser cannot take is a defect."""
    try:
        return message[name]
    except Exception as e:  # the reader's own parse errors are what the test wants to see
        defects.append("%s: %s" % (name, e))
        return None


def mailboxes(field):
    if field is None:
        return []
    return [{"name": a.display_name, "address": a.addr_spec} for a in field.addresses]


def rfc2047(value):
    """A field's text as a reader that knows RFC 2047 but no address syntax
    shows it: adjacent encoded words joined without the space between them."""
    if value is None:
        return None
    return str(make_header(decode_header(value)))


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    # As from a file: the parser reads CRLF line ends as LF.
    message = email.message_from_binary_file(io.BytesIO(raw), policy=policy.default)
    # The same message as an older reader takes it: fields unparsed.
    legacy = email.message_from_binary_file(io.BytesIO(raw), policy=policy.compat32)
    defects = [type(d).__name__ for d in message.defects]
    names = list(message.keys())
    for name in names:
        value = header(message, name, defects)
        defects += ["%s: %s" % (name, type(d).__name__) for d in getattr(value, "defects", [])]
    body = message.get_body(preferencelist=("plain",))
    subject = header(message, "Subject", defects)
    out = {
        "from": mailboxes(header(message, "From", defects)),
        "to": mailboxes(header(message, "To", defects)),
        "subject": str(subject) if subject is not None else None,
        "body": body.get_content() if body is not None else "",
        "importance": str(header(message, "Importance", defects) or ""),
        "priority": str(header(message, "X-Priority", defects) or ""),
        "from_rfc2047": rfc2047(legacy["From"]),
        "to_rfc2047": rfc2047(legacy["To"]),
        "headers": names,
        "defects": defects,
        "attachments": [
            {
                "name": part.get_filename(),
                "type": part.get_content_type(),
                "type_name": rfc2047(legacy_part.get_param("name")),
                "bytes": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
            }
            for part, legacy_part in zip(message.iter_attachments(),
                                         (p for p in legacy.walk() if p.get_content_disposition() == "attachment"))
        ],
    }
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
