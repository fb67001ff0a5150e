-- A value written into an integer column as the old server converted it: a blank text is 0, a
-- number's fraction is cut (not rounded), NULL stays NULL; a text that is no number is an error.
-- Floats go through their text form (x::text), so one function serves both.
CREATE OR REPLACE FUNCTION vk_inteiro(valor text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN btrim(valor) = '' THEN 0 ELSE trunc(btrim(valor)::numeric)::integer END;
