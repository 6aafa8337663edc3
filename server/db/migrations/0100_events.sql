-- Analytics events as the devices report them. A device's queue names itself (`source`) and
-- numbers its events (`seq`), so a batch sent again after a lost answer adds nothing. The rows
-- outlive a reset player, as its ledger rows do: they are the history of what happened.
CREATE TABLE events (
    source TEXT NOT NULL,
    seq BIGINT NOT NULL,
    uid BIGINT NOT NULL,
    name TEXT NOT NULL,
    value DOUBLE PRECISION NOT NULL,
    at BIGINT NOT NULL,
    received_at BIGINT NOT NULL,
    params TEXT NOT NULL,
    PRIMARY KEY (source, seq)
);
CREATE INDEX events_at ON events (at);

-- Events a device's full queue dropped before they could be sent, as it reported them.
CREATE TABLE events_lost (
    uid BIGINT NOT NULL,
    source TEXT NOT NULL,
    received_at BIGINT NOT NULL,
    count BIGINT NOT NULL
);
CREATE INDEX events_lost_at ON events_lost (received_at);
