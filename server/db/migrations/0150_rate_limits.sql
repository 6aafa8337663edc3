-- The sign-in and admin rate limits of servers that share one database, so that every server
-- counts against one bucket. A bucket is named by its limit and a keyed hash of what it limits
-- (a device id, an address, a player), never the key in clear; one untouched for a minute is
-- full again and may go.
CREATE TABLE rate_limits (
    bucket TEXT PRIMARY KEY,
    tokens DOUBLE PRECISION NOT NULL,
    updated_ms BIGINT NOT NULL
);
CREATE INDEX rate_limits_updated ON rate_limits (updated_ms);
