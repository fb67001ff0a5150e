-- The operation lines of every sheet, with all the columns of the line table.
CREATE VIEW VW_FICHA_PT AS
SELECT * FROM caditemorc WHERE tipo = 'PT';
