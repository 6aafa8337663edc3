-- One row per credited store receipt: the primary key is what credits a receipt only once,
-- also when two server processes receive the same receipt at the same moment.
CREATE TABLE purchases (
    receipt_id TEXT PRIMARY KEY,
    uid BIGINT NOT NULL,
    product_id TEXT NOT NULL,
    kind INTEGER NOT NULL,
    currency_price TEXT NOT NULL,
    currency_code TEXT NOT NULL,
    at BIGINT NOT NULL
);
