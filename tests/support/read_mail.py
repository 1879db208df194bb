#!/usr/bin/python3
"""Reads one mail file with Python's email package (policy default) and prints
what a reader sees as JSON: the tests' reader that is not the writer."""
import base64
import email
import json
import sys
from email import policy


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


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f, policy=policy.default)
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
        "headers": names,
        "defects": defects,
        "attachments": [
            {
                "name": part.get_filename(),
                "type": part.get_content_type(),
                "bytes": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
            }
            for part in message.iter_attachments()
        ],
    }
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
