CREATE FUNCTION GET_TEMPO(p_segundos integer DEFAULT 0) RETURNS citext
LANGUAGE sql IMMUTABLE
RETURN formata_zero(p_segundos / 60 / 60, 2) || ':' || formata_zero((abs(p_segundos) / 60) % 60, 2) || ':'
    || formata_zero(abs(p_segundos) % 60, 2);
